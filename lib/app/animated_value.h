#pragma once

#include <QEasingCurve>
#include <chrono>
#include <cstdint>

namespace tinterra {

// A number that moves to a new target over a duration along a curve, read at any clock time.
// Paint code reads it; a frame ticker keeps repainting while `runningAt` holds.
class AnimatedValue {
public:
    explicit AnimatedValue(double initial = 0) : from(initial), to(initial) {}

    // Starts moving from the value at `nowMicros` towards `target`.
    void animateTo(double target, std::int64_t nowMicros, std::chrono::milliseconds duration,
                   QEasingCurve curve) {
        from = valueAt(nowMicros);
        to = target;
        startMicros = nowMicros;
        durationMicros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
        easing = curve;
    }

    void jumpTo(double value) {
        from = to = value;
        durationMicros = 0;
    }

    double target() const { return to; }

    double valueAt(std::int64_t nowMicros) const {
        if (durationMicros <= 0 || nowMicros >= startMicros + durationMicros) return to;
        double progress = static_cast<double>(nowMicros - startMicros) / static_cast<double>(durationMicros);
        if (progress < 0) progress = 0;
        return from + (to - from) * easing.valueForProgress(progress);
    }

    bool runningAt(std::int64_t nowMicros) const {
        return durationMicros > 0 && nowMicros < startMicros + durationMicros;
    }

private:
    double from;
    double to;
    std::int64_t startMicros = 0;
    std::int64_t durationMicros = 0;
    QEasingCurve easing;
};

}  // namespace tinterra

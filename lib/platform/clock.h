#pragma once

#include <QElapsedTimer>
#include <cstdint>

namespace tinterra {

// A monotonic time source. Game rules, timers and animations read time only through a Clock so
// that tests and tools can drive it by hand.
class Clock {
public:
    virtual ~Clock() = default;

    // Microseconds since an arbitrary fixed point; never decreases.
    virtual std::int64_t nowMicros() const = 0;

    std::int64_t nowMs() const { return nowMicros() / 1000; }
};

// Real time of the process.
class SystemClock final : public Clock {
public:
    SystemClock();
    std::int64_t nowMicros() const override;

    // The process-wide instance.
    static const SystemClock& instance();

private:
    QElapsedTimer timer;
};

// Time that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMicros = 0);
    std::int64_t nowMicros() const override;

    // Throws ArgumentError for a negative step: the clock is monotonic.
    void advanceMicros(std::int64_t micros);
    void advanceMs(std::int64_t ms) { advanceMicros(ms * 1000); }

private:
    std::int64_t micros;
};

}  // namespace tinterra

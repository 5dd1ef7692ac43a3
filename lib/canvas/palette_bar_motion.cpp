/*
 * Closed-form spring curves for the palette chips, plus WCAG contrast helpers. Each curve takes
 * the time since its event, so callers keep only start times, not velocities.
 */
#include "canvas/palette_bar_motion.h"

#include <algorithm>
#include <cmath>

namespace tinterra::palette_motion {
namespace {

// The rise: natural frequency 18 rad/s, damping ratio 0.5.
constexpr double riseDecay = 9;
// The damped frequency is sqrt(18² − 9²), and the sine weight is decay divided by that frequency,
// which makes the rise start with zero slope.
constexpr double riseFrequency = 15.588457268119894;
constexpr double riseSine = 0.5773502691896258;
// The fall: critically damped at 14 rad/s.
constexpr double fallRate = 14;
// The pop: natural frequency 30 rad/s, damping ratio 0.4, up to 35 % larger.
constexpr double popDecay = 12;
// Likewise the damped frequency is sqrt(30² − 12²), and the sine weight is 12 divided by it.
constexpr double popFrequency = 27.49545416973504;
constexpr double popSine = 0.4364357804719847;
constexpr double popGrowth = 0.35;
// The slot's collapse: critically damped, stopped at c = 0.6.
constexpr double collapseRate = 9;
constexpr double collapseEnd = 0.6;

// This stays 0 until the pop ends, then runs from 0 to 1 over collapseSeconds: 0.4 s after
// completion gives (0.4 − 0.25) / 0.3 = 0.5.
double collapseProgress(double seconds) {
    return std::clamp((seconds - popSeconds) / collapseSeconds, 0.0, 1.0);
}

double linearChannel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double collapsedSlotFraction(double seconds) {
    if (seconds < popSeconds) return 1;
    const double c = collapseEnd * collapseProgress(seconds);
    // At the end, c = 0.6 gives e^−5.4 × 6.4 ≈ 0.029, the slot's last width.
    return std::exp(-collapseRate * c) * (1 + collapseRate * c);
}

double chipRise(double seconds) {
    if (seconds <= 0) return 0;
    return 1 - std::exp(-riseDecay * seconds) *
                   (std::cos(riseFrequency * seconds) + riseSine * std::sin(riseFrequency * seconds));
}

double chipFall(double seconds) {
    if (seconds <= 0) return 1;
    return std::exp(-fallRate * seconds) * (1 + fallRate * seconds);
}

ChipLook completedChipLook(double seconds) {
    if (seconds < 0) return {};
    if (seconds < popSeconds) {
        const double wave = std::exp(-popDecay * seconds) *
                            (std::cos(popFrequency * seconds) + popSine * std::sin(popFrequency * seconds));
        // The pop eases toward 1.35 with the same zero-slope start as the rise.
        return {1, 1 + popGrowth * (1 - wave)};
    }
    const double m = collapseProgress(seconds);
    // From 0.55 s on, opacity and scale are both 0.
    return {1 - m, (1 + popGrowth) * (1 - m * m)};
}

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

double contrastRatio(const QColor& one, const QColor& other) {
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    // For black on white this gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace tinterra::palette_motion

/*
 * Maps the complete screen's timeline value t to how far each part shows. Each curve clamps its
 * input to a window of t, so values before or after it hold at the curve's ends. starIndexAt
 * counts the thresholds already passed, and the star scale is a damped spring settling at 1.
 */
#include "finish/complete_timeline.h"

#include <algorithm>
#include <cmath>

#include "app/theme.h"

namespace tinterra::complete {

namespace {
constexpr double revealFrom = 0.08;
constexpr double revealTo = 0.36;
constexpr double springDecay = 4.4;
constexpr double springOmega = 10.081666528902847;  // sqrt(11² − 4.4²)
constexpr double starStartTurn = -0.8;
}  // namespace

double revealAt(double t) {
    const double x = std::clamp((t - revealFrom) / (revealTo - revealFrom), 0.0, 1.0);
    // Example: t = 0.15 gives x = 0.25 and 4·0.25³ = 0.0625; t = 0.29 gives x = 0.75 and 1 −
    // 0.5³/2 = 0.9375.
    return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
}

int starIndexAt(double t) {
    // Example: t = 0.55 has passed 0.42 and 0.54, so two stars.
    return static_cast<int>(std::count_if(starThresholds.begin(), starThresholds.end(),
                                          [t](double threshold) { return threshold <= t; }));
}

double appearAt(double t, double start) {
    const double p = std::clamp((t - start) / theme::finish::appearSpan, 0.0, 1.0) * 1.2;
    if (p <= 0) return 0;
    return 1 - std::exp(-5 * p) * (1 + 5 * p);
}

double starScale(double a) {
    if (a <= 0) return 0;
    return 1 - std::exp(-springDecay * a) *
                   (std::cos(springOmega * a) + (springDecay / springOmega) * std::sin(springOmega * a));
}

double starTurn(double a) {
    // Clamping a to 0..1 turns the star linearly from starStartTurn to 0, where it stays.
    return starStartTurn * (1 - std::min(std::max(a, 0.0), 1.0));
}

int pictureBoxHeight(int screenHeight) {
    using namespace theme::finish;
    // Rounds the screen's share to whole pixels, then holds it within boxMin..boxMax.
    return std::clamp(static_cast<int>(std::lround(screenHeight * boxFraction)), boxMin, boxMax);
}

}  // namespace tinterra::complete

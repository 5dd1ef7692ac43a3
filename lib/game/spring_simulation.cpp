/*
 * Solves m x'' + c x' + k x = 0 once, when the object is constructed. The sign of c² − 4mk chooses
 * the damping kind, and the roots and the coefficients fitted to the starting displacement and
 * velocity are stored. After that, x, dx and isDone only evaluate closed forms.
 */
#include "game/spring_simulation.h"

#include <cmath>

namespace tinterra {

SpringSimulation::SpringSimulation(Description spring, double start, double endPosition, double velocity)
    : end(endPosition) {
    const double displacement = start - end;
    const double cmk = spring.damping * spring.damping - 4 * spring.mass * spring.stiffness;
    // A damping computed as 2 sqrt(k m) may miss the exact critical value by a rounding step.
    const double scale = spring.damping * spring.damping + 4 * spring.mass * spring.stiffness;
    // The test is relative to the coefficients: with mass 1 and stiffness 420, scale is 3360, so
    // any cmk within 3.36e-9 of zero counts as critical.
    if (std::abs(cmk) <= 1e-12 * scale) {
        kind = Kind::critical;
        r1 = -spring.damping / (2 * spring.mass);
        c1 = displacement;
        // At t = 0 the displacement is c1 and its rate of change is r1 c1 + c2, so this c2 matches
        // the start velocity.
        c2 = velocity - r1 * displacement;
    } else if (cmk > 0) {
        kind = Kind::over;
        r1 = (-spring.damping - std::sqrt(cmk)) / (2 * spring.mass);
        r2 = (-spring.damping + std::sqrt(cmk)) / (2 * spring.mass);
        // These come from c1 + c2 = d and r1 c1 + r2 c2 = v, and the two roots differ because cmk
        // is positive here.
        c2 = (velocity - r1 * displacement) / (r2 - r1);
        c1 = displacement - c2;
    } else {
        kind = Kind::under;
        w = std::sqrt(4 * spring.mass * spring.stiffness - spring.damping * spring.damping) /
            (2 * spring.mass);
        r1 = -spring.damping / (2 * spring.mass);
        c1 = displacement;
        c2 = (velocity - r1 * displacement) / w;
    }
}

double SpringSimulation::x(double t) const {
    switch (kind) {
        case Kind::critical:
            return end + (c1 + c2 * t) * std::exp(r1 * t);
        case Kind::over:
            return end + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        case Kind::under:
            break;
    }
    return end + std::exp(r1 * t) * (c1 * std::cos(w * t) + c2 * std::sin(w * t));
}

double SpringSimulation::dx(double t) const {
    switch (kind) {
        case Kind::critical: {
            const double power = std::exp(r1 * t);
            return r1 * (c1 + c2 * t) * power + c2 * power;
        }
        case Kind::over:
            return c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
        case Kind::under:
            break;
    }
    const double power = std::exp(r1 * t);
    const double cosine = std::cos(w * t);
    const double sine = std::sin(w * t);
    return power * (c2 * w * cosine - c1 * w * sine) + r1 * power * (c1 * cosine + c2 * sine);
}

bool SpringSimulation::isDone(double t) const {
    return std::abs(x(t) - end) < distanceTolerance && std::abs(dx(t)) < velocityTolerance;
}

}  // namespace tinterra

#pragma once

namespace tinterra {

// Damped harmonic motion from `start` to `end` in closed form: position and velocity at any time
// t in seconds, for under-, critically and over-damped springs.
class SpringSimulation {
public:
    struct Description {
        double mass;
        double stiffness;
        double damping;
    };

    static constexpr double distanceTolerance = 0.0005;
    static constexpr double velocityTolerance = 0.01;

    SpringSimulation(Description spring, double start, double end, double velocity);

    double x(double t) const;
    double dx(double t) const;
    // Within the distance tolerance of the end and slower than the velocity tolerance.
    bool isDone(double t) const;

private:
    enum class Kind { critical, over, under };

    double end;
    Kind kind;
    // Displacement from `end` is c1 e^(r1 t) + c2 e^(r2 t) (over), (c1 + c2 t) e^(r1 t) (critical),
    // or e^(r1 t) (c1 cos(w t) + c2 sin(w t)) (under).
    double r1 = 0;
    double r2 = 0;
    double w = 0;
    double c1 = 0;
    double c2 = 0;
};

}  // namespace tinterra

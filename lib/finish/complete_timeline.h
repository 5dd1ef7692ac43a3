#pragma once

#include <array>

namespace tinterra::complete {

// The complete screen's one timeline runs t from 0 to 1 over 3.2 seconds; everything on the
// screen is a function of t.

inline constexpr std::array<double, 3> starThresholds{0.42, 0.54, 0.66};
inline constexpr double titleFrom = 0;
inline constexpr double statsFrom = 0.62;
inline constexpr double dailyNoteFrom = 0.70;
inline constexpr double buttonsFrom = 0.74;

// The picture's reveal: ease-in-out-cubic over t in 0.08..0.36.
double revealAt(double t);
// How many stars have started to fly in at t.
int starIndexAt(double t);
// A springy appearance from `start`: 0 before it, about 0.983 at its end, 0.14 later.
double appearAt(double t, double start);
// A star's size (1 at rest) and turn (radians) `a` after it starts, a = (t - threshold) × 3.2.
double starScale(double a);
double starTurn(double a);
// The picture box's height on a screen `screenHeight` pixels tall.
int pictureBoxHeight(int screenHeight);

}  // namespace tinterra::complete

#pragma once

#include <QColor>

namespace tinterra::palette_motion {

// How long a completed chip pops before it fades and its slot collapses, and how long that takes.
inline constexpr double popSeconds = 0.25;
inline constexpr double collapseSeconds = 0.3;
// A completed colour keeps the bar animating this long.
inline constexpr double completionMs = 900;
// After this long a raise or fall is set exactly to its end.
inline constexpr double raiseSeconds = 1.2;
// A colour complete before the bar was made counts as completed this long ago: collapsed, still.
inline constexpr double longAgoMs = -200000;

// The width of a completed colour's slot, as a fraction of a full slot, `seconds` after it was
// completed: full while it pops, then a critically damped collapse to about 3 %.
double collapsedSlotFraction(double seconds);

// Height of the selected chip `seconds` after the selection changed: underdamped, it overshoots.
double chipRise(double seconds);
// Height of a chip that lost the selection: critically damped from full height down to 0.
double chipFall(double seconds);

// How a completed chip is drawn `seconds` after completion: popping up to 1.35 times its size,
// then fading while it shrinks away.
struct ChipLook {
    double opacity = 1;
    double scale = 1;
};
ChipLook completedChipLook(double seconds);

// WCAG relative luminance of an opaque colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& colour);
// WCAG contrast ratio of two opaque colours, 1 (alike) to 21 (black on white).
double contrastRatio(const QColor& one, const QColor& other);

}  // namespace tinterra::palette_motion

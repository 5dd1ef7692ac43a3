#pragma once

#include <QPainter>
#include <cstdint>

#include "canvas/grid_style.h"

namespace tinterra {

class PaintController;

inline constexpr double finderSeconds = 6;

// True once the found cell has been highlighted for its full time.
bool finderExpired(const PaintController& controller, std::int64_t nowMs);

// The found cell: a ring that expands and fades out, restarting 1.4 times a second, around a
// white outline of the cell; on a painter in cell units, `scale` screen pixels per cell.
void drawFinder(QPainter& painter, const PaintController& controller, const GridStyle& style, double scale,
                std::int64_t nowMs);

}  // namespace tinterra

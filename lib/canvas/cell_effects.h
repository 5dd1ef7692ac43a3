#pragma once

#include <QPainter>
#include <cstdint>

#include "canvas/grid_style.h"
#include "game/paint_event.h"

namespace tinterra {

class PaintController;
class GridModel;

inline constexpr std::int64_t correctPaintFxMs = 420;
inline constexpr std::int64_t wrongPaintFxMs = 480;

// An effect is drawn up to and including its last millisecond.
bool cellEffectExpired(const CellFx& fx, std::int64_t nowMs);

// The size of a freshly painted cell's square over time: the step response of a spring with
// natural frequency 24 rad/s and damping ratio 0.42, which overshoots 1 and settles.
double popProgress(double seconds);

// The pop of each freshly painted cell and the shake of each wrongly painted one, on a painter
// already in cell units; `scale` is the screen pixels per cell.
void drawCellEffects(QPainter& painter, const PaintController& controller, const GridModel& model,
                     const GridStyle& style, double scale, std::int64_t nowMs);

}  // namespace tinterra

/*
 * Draws the short animations on recently painted cells, with a painter already scaled to cell
 * units. A correct paint gets a springy square pop with a fading flash, and a wrong paint gets a
 * horizontally shaking, fading square with an outline. drawCellEffects turns each recent effect
 * into an age in seconds and a cell corner, and takes its colour from the model's palette.
 * cellEffectExpired uses the same two durations to tell when an effect is over.
 */
#include "canvas/cell_effects.h"

#include <algorithm>
#include <cmath>

#include "game/grid_model.h"
#include "game/paint_controller.h"

namespace tinterra {
namespace {

// Marks a cell with no wrong colour in the controller's wrong array.
constexpr std::uint8_t noColour = 255;

QColor withAlpha(QColor colour, double alpha) {
    // The fade factors below go negative once an effect outlives its duration, so alpha is clamped
    // to 0..1.
    colour.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return colour;
}

void drawPop(QPainter& painter, QPointF centre, const QColor& colour, const GridStyle& style, double t) {
    // Half the square's side. At t=0 popProgress is 0 and the side is 1.55 cells, and as progress
    // settles at 1 the side settles at exactly one cell. While the spring overshoots above 1, the
    // square is briefly smaller than a cell.
    const double half = ((1 - popProgress(t)) * 0.55 + 1) / 2;
    const QRectF square(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
    painter.fillRect(square, colour);
    // The flash fades quadratically over 420 ms. At t=0.21 s fading is 0.5, so the flash alpha is
    // a quarter of flashAlpha.
    const double fading = 1 - t / (correctPaintFxMs / 1000.0);
    painter.fillRect(square, withAlpha(style.flash, style.flashAlpha * fading * fading));
}

void drawShake(QPainter& painter, QPointF corner, const QColor& colour, const GridStyle& style, double scale,
               double t) {
    // A sine at 46 rad/s with a 0.16-cell amplitude that decays as exp(-5.5 t). The square only
    // moves sideways.
    const double shift = std::sin(46 * t) * 0.16 * std::exp(-5.5 * t);
    const double fading = 1 - t / (wrongPaintFxMs / 1000.0);
    const QRectF square(corner.x() + shift, corner.y(), 1, 1);
    painter.fillRect(square, withAlpha(colour, style.wrongFillAlpha * fading));
    // The pen width is divided by the pixels per cell, so the outline stays wrongOutlineWidth
    // screen pixels at any zoom.
    QPen outline(withAlpha(colour, style.wrongOutlineAlpha * fading), style.wrongOutlineWidth / scale);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
}

}  // namespace

bool cellEffectExpired(const CellFx& fx, std::int64_t nowMs) {
    // The comparison is strict, so a correct effect exactly 420 ms old is still drawn.
    return nowMs - fx.atMs > (fx.wrong ? wrongPaintFxMs : correctPaintFxMs);
}

double popProgress(double seconds) {
    // Non-positive ages give 0, the pop's largest square, instead of evaluating the spring before
    // it starts.
    if (seconds <= 0) return 0;
    constexpr double decay = 10.08;                     // damping ratio x natural frequency
    constexpr double frequency = 21.78057850471378;     // the damped frequency
    constexpr double sineWeight = 0.46279762485732295;  // decay / frequency
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(frequency * seconds) + sineWeight * std::sin(frequency * seconds));
}

void drawCellEffects(QPainter& painter, const PaintController& controller, const GridModel& model,
                     const GridStyle& style, double scale, std::int64_t nowMs) {
    // Returning early skips the save and restore of painter state when nothing is animating.
    if (controller.recentFx().empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = controller.width();
    for (const CellFx& fx : controller.recentFx()) {
        const double t = static_cast<double>(nowMs - fx.atMs) / 1000.0;
        // Cells are row-major. With width 10, cell 23 has its corner at column 3, row 2.
        const QPointF corner(fx.cell % width, fx.cell / width);
        const auto cell = static_cast<std::size_t>(fx.cell);
        if (!fx.wrong) {
            // The pop is centred on the cell and drawn in the cell's target colour.
            drawPop(painter, corner + QPointF(0.5, 0.5), model.colours[controller.target()[cell]], style, t);
            continue;
        }
        // The wrong colour may have been erased meanwhile: the selected colour stands in.
        const std::uint8_t wrong = controller.wrong()[cell];
        const int colour = wrong == noColour ? controller.selected() : wrong;
        drawShake(painter, corner, model.colours[static_cast<std::size_t>(colour)], style, scale, t);
    }
    painter.restore();
}

}  // namespace tinterra

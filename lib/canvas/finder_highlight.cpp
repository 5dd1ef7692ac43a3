/*
 * Draws the finder highlight, a fading ring and a square outline around the controller's found
 * cell, and reports when that highlight has run its time; both are timed from the moment the
 * controller recorded the find.
 */
#include "canvas/finder_highlight.h"

#include <cmath>
#include <utility>

#include "game/paint_controller.h"

namespace tinterra {
namespace {

// The time from the find to nowMs, in seconds; it is negative if nowMs comes earlier.
double secondsSinceFound(const PaintController& controller, std::int64_t nowMs) {
    return static_cast<double>(nowMs - controller.finderAtMs()) / 1000.0;
}

}  // namespace

// False while there is no found cell. The grid painter clears the finder once this turns true.
bool finderExpired(const PaintController& controller, std::int64_t nowMs) {
    return controller.finderCell() && secondsSinceFound(controller, nowMs) > finderSeconds;
}

void drawFinder(QPainter& painter, const PaintController& controller, const GridStyle& style, double scale,
                std::int64_t nowMs) {
    if (!controller.finderCell()) return;
    const double t = secondsSinceFound(controller, nowMs);
    // The phase repeats 1.4 times a second. At t 1 s the phase is 0.4, the radius is 0.55 + 0.36 =
    // 0.91 cells and the ring keeps 60% of its alpha.
    const double phase = std::fmod(1.4 * t, 1.0);
    const int cell = *controller.finderCell();
    const QPointF corner(cell % controller.width(), cell / controller.width());
    const QPointF centre = corner + QPointF(0.5, 0.5);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double radius = 0.55 + 0.9 * phase;
    const double halo = 2 * style.finderHaloWidth;
    QColor ringHalo = style.finderHalo;
    ringHalo.setAlphaF(ringHalo.alphaF() * (1 - phase));
    // The pens are divided by scale so they keep a fixed width in screen pixels on a painter in
    // cell units. The wider halo is drawn first so the ring lies on it.
    painter.setPen(QPen(ringHalo, (style.finderRingWidth + halo) / scale));
    painter.drawEllipse(centre, radius, radius);
    QColor ring = style.finder;
    ring.setAlphaF(style.finderRingAlpha * (1 - phase));
    painter.setPen(QPen(ring, style.finderRingWidth / scale));
    painter.drawEllipse(centre, radius, radius);
    // The square is drawn without antialiasing and with mitred corners, halo first and outline
    // over it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [colour, width] : {std::pair{style.finderHalo, style.finderSquareWidth + halo},
                                        std::pair{style.finder, style.finderSquareWidth}}) {
        QPen square(colour, width / scale);
        square.setJoinStyle(Qt::MiterJoin);
        painter.setPen(square);
        painter.drawRect(QRectF(corner, QSizeF(1, 1)));
    }
    painter.restore();
}

}  // namespace tinterra

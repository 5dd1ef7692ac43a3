#include "canvas/grid_painter.h"

#include "canvas/cell_effects.h"
#include "canvas/effects_controller.h"
#include "canvas/finder_highlight.h"
#include "canvas/pixel_blend.h"
#include "game/grid_model.h"
#include "game/paint_controller.h"
#include "game/smoothstep.h"
#include "game/view_transform.h"

namespace tinterra {
namespace {

// Below this fade numbers are not drawn at all, nor grid lines below this alpha.
constexpr double minNumberFade = 0.02;
constexpr double minLineAlpha = 0.01;

}  // namespace

GridPainter::GridPainter(PaintController& controller, ViewTransform& viewTransform,
                         const GridModel& gridModel, EffectsController* effects, GridStyle gridStyle)
    : ctrl(controller),
      view(viewTransform),
      model(gridModel),
      style(gridStyle),
      cells(controller, gridModel, gridStyle.emptyCell.rgb(), gridStyle.wrongTintAlpha),
      layer(controller, cells) {
    connect(&controller, &PaintController::changed, this, &GridPainter::repaintNeeded);
    connect(&viewTransform, &ViewTransform::changed, this, &GridPainter::repaintNeeded);
    if (effects) connect(effects, &EffectsController::gridRepaint, this, &GridPainter::repaintNeeded);
}

GridPainter::~GridPainter() = default;

void GridPainter::setSprites(SpritesPtr atlases) {
    if (atlases == sprites) return;
    sprites = std::move(atlases);
    emit repaintNeeded();
}

void GridPainter::setNumbers(bool shown) {
    if (shown == numbers) return;
    numbers = shown;
    emit repaintNeeded();
}

// In this order: white and grey squares, numbers, painted cells, wrong tints and grid lines
// (all from the layer), then the pop and shake of fresh cells and the finder's ring.
void GridPainter::paint(QPainter& painter, QSizeF size) {
    drawCellsNumbersTintsAndLines(painter, size);
    drawCellAnimations(painter, size);
}

void GridPainter::drawCellsNumbersTintsAndLines(QPainter& painter, QSizeF size) {
    const DevicePlacement placement = placementFor(painter, size);
    const bool moved = layer.place(placement);
    const LayerLook look = lookFor(placement.cellSize);
    const LayerState state{placement, look.numbers ? sprites.get() : nullptr, look.lineAlpha};
    const std::vector<int>& changed = cells.sync();
    // Cells changed one by one cost a little each; beyond a screenful, rendering all is cheaper.
    const bool redrawAll = moved || !rendered || *rendered != state ||
                           static_cast<int>(changed.size()) > layer.visibleCellCount() / 4;
    if (redrawAll)
        layer.renderAll(look);
    else
        layer.renderCells(changed, look);
    rendered = state;
    drawLayer(painter, look);
}

DevicePlacement GridPainter::placementFor(const QPainter& painter, QSizeF size) const {
    // The painter maps logical pixels to device pixels by a translation and a uniform scale.
    const double ratio = painter.device()->devicePixelRatioF();
    const QTransform world = painter.worldTransform();
    const QPointF origin = world.map(view.offset()) * ratio;
    const QRectF area = world.mapRect(QRectF(QPointF(0, 0), size));
    DevicePlacement placement;
    placement.originX = origin.x();
    placement.originY = origin.y();
    placement.cellSize = view.scale() * world.m11() * ratio;
    placement.clip = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
    placement.lineWidth = std::max(1, static_cast<int>(std::lround(ratio)));
    return placement;
}

LayerLook GridPainter::lookFor(double deviceCellSize) {
    const double scale = view.scale();
    LayerLook look;
    const double fade = numbers && sprites ? smoothstep(style.numbersFrom, style.numbersFull, scale) : 0;
    if (fade > minNumberFade) {
        const int side = std::max(1, static_cast<int>(std::lround(style.numberBox * deviceCellSize)));
        glyphs.prepare(sprites->glyphs, model.numberColours, model.greys, side, fade);
        look.numbers = &glyphs;
    }
    const double lineAlpha = style.lineAlpha * smoothstep(style.linesFrom, style.linesFull, scale);
    if (lineAlpha > minLineAlpha) {
        look.lineColour = style.lines.rgb();
        look.lineAlpha = alphaByte(lineAlpha);
    }
    return look;
}

void GridPainter::drawLayer(QPainter& painter, const LayerLook& look) {
    if (layer.image().isNull()) return;
    // The layer is in device pixels: draw it one to one.
    const double ratio = painter.device()->devicePixelRatioF();
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(layer.position(), layer.image());
    if (look.lineAlpha > 0) {
        QColor line = style.lines;
        line.setAlpha(static_cast<int>(look.lineAlpha));
        for (const QRect& edge : {layer.rightEdgeLine(), layer.bottomEdgeLine()})
            if (!edge.isEmpty()) painter.fillRect(edge, line);
    }
    painter.restore();
}

void GridPainter::drawCellAnimations(QPainter& painter, QSizeF size) {
    const std::int64_t now = ctrl.clockMs();
    // Expired entries go here, where they stop being drawn, so the repaint pulse can stop.
    ctrl.dropRecentFx([now](const CellFx& fx) { return cellEffectExpired(fx, now); });
    if (finderExpired(ctrl, now)) ctrl.clearFinder();
    if (ctrl.recentFx().empty() && !ctrl.finderCell()) return;
    const double scale = view.scale();
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.translate(view.offset());
    painter.scale(scale, scale);
    drawCellEffects(painter, ctrl, model, style, scale, now);
    drawFinder(painter, ctrl, style, scale, now);
    painter.restore();
}

}  // namespace tinterra

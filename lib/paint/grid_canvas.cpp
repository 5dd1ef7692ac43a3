/*
 * Two widgets that hand their drawing to separate painters. GridCanvas fills its background and
 * draws the grid through a GridPainter, repainting whenever that painter asks; EffectsOverlay
 * draws effects on top through an EffectsPainter, repainting whenever the effects controller
 * changes, and lets mouse events pass to the widgets beneath.
 */
#include "paint/grid_canvas.h"

#include <QPainter>

#include "canvas/effects_controller.h"
#include "canvas/effects_painter.h"
#include "canvas/grid_painter.h"

namespace tinterra {

GridCanvas::GridCanvas(PaintController& controller, ViewTransform& view, const GridModel& model,
                       EffectsController& effects, SpritesPtr sprites, QWidget* parent)
    : QWidget(parent), painter(std::make_unique<GridPainter>(controller, view, model, &effects)) {
    painter->setSprites(std::move(sprites));
    // It covers its whole area, so nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(painter.get(), &GridPainter::repaintNeeded, this, qOverload<>(&QWidget::update));
}

GridCanvas::~GridCanvas() = default;

void GridCanvas::setNumbers(bool shown) {
    // The same value returns early, avoiding a repaint.
    if (shown == numbersShown) return;
    numbersShown = shown;
    painter->setNumbers(shown);
    update();
}

void GridCanvas::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    // Filled first because with the opaque-paint attribute Qt does not clear the background.
    canvas.fillRect(rect(), palette().window());
    painter->paint(canvas, QSizeF(size()));
}

EffectsOverlay::EffectsOverlay(EffectsController& effects, SpritesPtr sprites, QWidget* parent)
    : QWidget(parent), painter(std::make_unique<EffectsPainter>(effects)) {
    painter->setSprites(std::move(sprites));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&effects, &EffectsController::changed, this, qOverload<>(&QWidget::update));
}

EffectsOverlay::~EffectsOverlay() = default;

void EffectsOverlay::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing);
    painter->paint(canvas);
}

}  // namespace tinterra

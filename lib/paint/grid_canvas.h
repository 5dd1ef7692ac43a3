#pragma once

#include <QWidget>
#include <memory>

#include "canvas/sprites_provider.h"

namespace tinterra {

class EffectsController;
class EffectsPainter;
class GridModel;
class GridPainter;
class PaintController;
class ViewTransform;

// The grid area's canvas: the grid painter clipped to the widget, repainted only when the
// controller, the view or the running cell animations ask for it.
class GridCanvas : public QWidget {
    Q_OBJECT

public:
    GridCanvas(PaintController& controller, ViewTransform& view, const GridModel& model,
               EffectsController& effects, SpritesPtr sprites, QWidget* parent = nullptr);
    ~GridCanvas() override;

    void setNumbers(bool shown);
    bool numbers() const { return numbersShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<GridPainter> painter;
    bool numbersShown = true;
};

// The effects layer over the whole screen: particles and flying score labels in the
// coordinates of this widget, repainted on every frame of the effects. Pointer input passes
// through it.
class EffectsOverlay : public QWidget {
    Q_OBJECT

public:
    EffectsOverlay(EffectsController& effects, SpritesPtr sprites, QWidget* parent = nullptr);
    ~EffectsOverlay() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<EffectsPainter> painter;
};

}  // namespace tinterra

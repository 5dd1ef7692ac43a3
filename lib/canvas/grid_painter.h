#pragma once

#include <QObject>
#include <QPainter>
#include <QSizeF>
#include <memory>
#include <optional>

#include "canvas/cell_image.h"
#include "canvas/grid_layer.h"
#include "canvas/grid_style.h"
#include "canvas/number_glyphs.h"
#include "canvas/sprites.h"

namespace tinterra {

class PaintController;
class ViewTransform;
class GridModel;
class EffectsController;

// Draws the paintable grid under the view: the greys of the cells to paint, their numbers,
// the painted cells, the tints of wrong cells, the grid lines, the pop and shake of freshly
// painted cells and the ring around the found cell. Numbers fade in between 8.5 and 15 pixels
// per cell, grid lines between 6 and 13.
//
// It lives as long as the controller it draws: the grid at one pixel per cell and the visible
// part at device resolution are kept between frames and changed only where cells changed, so
// a frame costs about one image draw of the viewport whatever the size of the picture.
class GridPainter : public QObject {
    Q_OBJECT

public:
    // `effects`, when given, pulses repaints while cell animations or the finder run.
    GridPainter(PaintController& controller, ViewTransform& view, const GridModel& model,
                EffectsController* effects = nullptr, GridStyle style = {});
    ~GridPainter() override;

    // Numbers show only once the sprites are there.
    void setSprites(SpritesPtr sprites);
    // The player's numbers setting.
    void setNumbers(bool shown);

    // Paints into an area of `size` logical pixels at the painter's origin, clipped to it.
    void paint(QPainter& painter, QSizeF size);

signals:
    // The controller, the view or the running animations want a new frame.
    void repaintNeeded();

private:
    struct LayerState {
        DevicePlacement placement;
        const Sprites* numbersFrom = nullptr;  // none while numbers are hidden
        std::uint32_t lineAlpha = 0;
        bool operator==(const LayerState&) const = default;
    };

    void drawCellsNumbersTintsAndLines(QPainter& painter, QSizeF size);
    DevicePlacement placementFor(const QPainter& painter, QSizeF size) const;
    LayerLook lookFor(double deviceCellSize);
    void drawLayer(QPainter& painter, const LayerLook& look);
    void drawCellAnimations(QPainter& painter, QSizeF size);

    PaintController& ctrl;
    ViewTransform& view;
    const GridModel& model;
    GridStyle style;
    SpritesPtr sprites;
    bool numbers = true;
    CellImage cells;
    GridLayer layer;
    NumberGlyphs glyphs;
    std::optional<LayerState> rendered;
};

}  // namespace tinterra

/*
 * Keeps two one-pixel-per-cell images of the grid in step with a PaintController. The constructor
 * fills the base image with each cell's grey, or the empty colour, and then syncs once. Each sync
 * copies in newly painted cells from the tail of the paint order. When the controller's wrong
 * version has moved, it also recomputes the tints of the previously and currently wrong cells,
 * recording every cell whose pixel changed. tintShown remembers what is blended into each tinted
 * pixel, so unchanged tints cost nothing.
 */
#include "canvas/cell_image.h"

#include "canvas/pixel_blend.h"
#include "game/grid_model.h"
#include "game/paint_controller.h"

namespace tinterra {
namespace {

constexpr std::uint8_t noColour = 255;

}  // namespace

CellImage::CellImage(const PaintController& controller, const GridModel& model, QRgb emptyColour,
                     double tintAlpha)
    : ctrl(controller), columns(controller.width()), tintAlphaByte(alphaByte(tintAlpha)) {
    for (const QColor& colour : model.colours) colours.push_back(colour.rgb());
    std::vector<QRgb> greys;
    for (const QColor& grey : model.greys) greys.push_back(grey.rgb());
    const std::vector<std::uint8_t>& target = controller.target();
    basePixels.resize(target.size());
    for (std::size_t cell = 0; cell < target.size(); ++cell)
        basePixels[cell] = target[cell] == noColour ? (emptyColour | 0xFF000000u) : greys[target[cell]];
    tintedPixels = basePixels;
    tintShown.assign(target.size(), noColour);
    // The first sync folds in cells already painted and already wrong. The change list it returns
    // is not needed here.
    sync();
}

const std::vector<int>& CellImage::sync() {
    // changedCells is reused, so the reference sync returns stays valid only until the next call.
    changedCells.clear();
    takePaintedCells();
    takeWrongCells();
    return changedCells;
}

// Cells are only ever painted, never unpainted, so the new ones are the tail of the paint order.
void CellImage::takePaintedCells() {
    const std::span<const int> order = ctrl.paintOrder();
    const std::vector<std::uint8_t>& target = ctrl.target();
    // paintedTaken counts the paint-order entries already copied, so each painted cell is taken
    // exactly once.
    for (; paintedTaken < order.size(); ++paintedTaken) {
        const auto cell = static_cast<std::size_t>(order[paintedTaken]);
        basePixels[cell] = colours[target[cell]];
        // A cell showing a tint keeps its blended pixel here. Only an untinted cell mirrors its
        // new base colour.
        if (tintShown[cell] == noColour) tintedPixels[cell] = basePixels[cell];
        changedCells.push_back(static_cast<int>(cell));
    }
}

void CellImage::takeWrongCells() {
    // wrongVersionTaken starts at -1, so the first sync always takes the wrong cells.
    if (ctrl.wrongVersion() == wrongVersionTaken) return;
    wrongVersionTaken = ctrl.wrongVersion();
    const std::vector<std::uint8_t>& wrong = ctrl.wrong();
    // Old tints are first recomputed from the current wrong array, which clears them when the
    // entry has become 255. The current wrong cells are then applied. A cell in both sets is
    // handled twice, and the second call returns early.
    for (const int cell : tintedCells) setTint(cell, wrong[static_cast<std::size_t>(cell)]);
    tintedCells.clear();
    for (const int cell : ctrl.wrongCells()) {
        setTint(cell, wrong[static_cast<std::size_t>(cell)]);
        tintedCells.push_back(cell);
    }
}

void CellImage::setTint(int cell, std::uint8_t colour) {
    const auto index = static_cast<std::size_t>(cell);
    // No pixel change is recorded when the shown tint is already this colour.
    if (tintShown[index] == colour) return;
    tintShown[index] = colour;
    tintedPixels[index] =
        colour == noColour ? basePixels[index] : mix(basePixels[index], colours[colour], tintAlphaByte);
    changedCells.push_back(cell);
}

}  // namespace tinterra

#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinterra {

class PaintController;
class GridModel;

// The grid at one pixel per cell, kept in step with the controller cell by cell: `base` shows
// white for empty cells, the grey of each unpainted cell and the colour of each painted one;
// `tinted` is the same with the wrong tints blended in, for when no numbers sit under them.
class CellImage {
public:
    CellImage(const PaintController& controller, const GridModel& model, QRgb emptyColour, double tintAlpha);

    // Takes in the cells painted and the wrong colours changed since the last call and returns
    // the cells whose pixels changed (a cell may be listed twice).
    const std::vector<int>& sync();

    QRgb base(std::size_t cell) const { return basePixels[cell]; }
    QRgb tinted(std::size_t cell) const { return tintedPixels[cell]; }
    const QRgb* baseRow(int row) const { return basePixels.data() + static_cast<std::size_t>(row) * columns; }
    const QRgb* tintedRow(int row) const {
        return tintedPixels.data() + static_cast<std::size_t>(row) * columns;
    }
    // The colour a wrong cell's tint blends in, and its alpha (0..255).
    QRgb tintColour(int paletteIndex) const { return colours[static_cast<std::size_t>(paletteIndex)]; }
    std::uint32_t tintAlpha() const { return tintAlphaByte; }

private:
    void takePaintedCells();
    void takeWrongCells();
    void setTint(int cell, std::uint8_t colour);

    const PaintController& ctrl;
    int columns;
    std::vector<QRgb> colours;
    std::uint32_t tintAlphaByte;
    std::vector<QRgb> basePixels;
    std::vector<QRgb> tintedPixels;
    std::vector<std::uint8_t> tintShown;  // the wrong colour blended into `tinted`, 255 for none
    std::vector<int> tintedCells;
    std::size_t paintedTaken = 0;
    int wrongVersionTaken = -1;
    std::vector<int> changedCells;
};

}  // namespace tinterra

#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinterra {

class PaintController;
class CellImage;
class NumberGlyphs;

// Where the grid lies on the device: the corner of cell (0, 0) and the side of a cell in device
// pixels, and the device pixels that may be covered.
struct DevicePlacement {
    double originX = 0;
    double originY = 0;
    double cellSize = 1;
    QRect clip;
    int lineWidth = 1;  // device pixels of a grid line: one logical pixel
    bool operator==(const DevicePlacement&) const = default;
};

// What the layer shows besides the cells.
struct LayerLook {
    const NumberGlyphs* numbers = nullptr;  // none while numbers are hidden
    QRgb lineColour = 0;
    std::uint32_t lineAlpha = 0;  // 0..255; 0 draws no grid lines
};

// The visible part of the grid rendered at device resolution: cells, numbers, wrong tints and
// grid lines, pixel for pixel as the view shows them. Rendered in full when the view moves and
// cell by cell when cells change, so a frame costs one image draw however many cells the
// picture has. A cell covers the device pixels whose centres fall inside its square; the line
// of a cell's left (top) edge runs along its first pixel columns (rows), as many as the line is
// wide, so every pixel of the layer belongs to exactly one cell and a cell can be rendered again
// on its own.
class GridLayer {
public:
    GridLayer(const PaintController& controller, const CellImage& cells);

    // Moves the layer; true when it must be rendered in full.
    bool place(const DevicePlacement& placement);
    void renderAll(const LayerLook& look);
    void renderCells(const std::vector<int>& cells, const LayerLook& look);

    const QImage& image() const { return pixels; }
    QPoint position() const { return {columns.pixelFrom, rows.pixelFrom}; }
    int visibleCellCount() const;
    // The grid lines along the far right and bottom edges of the grid lie just outside its
    // cells, so outside the layer: their device pixels, empty when out of view.
    QRect rightEdgeLine() const;
    QRect bottomEdgeLine() const;

private:
    // The cells of one axis that the layer covers and where their edges fall.
    struct Axis {
        int pixelFrom = 0;  // device pixel of the layer's first column (row)
        int pixelTo = 0;
        int first = 0;  // cells first .. end - 1 are visible
        int end = 0;
        int count = 0;                  // cells of the whole grid along the axis
        std::vector<int> edges;         // layer pixel of edge first + i, unclipped
        std::vector<int> starts;        // the same clipped to the layer
        std::vector<int> glyphOffsets;  // layer pixel of the number of cell first + i
        std::vector<int> cellOfPixel;   // the cell that holds each layer pixel
        int farEdge = 0;                // device pixel of the grid's far edge line
        // First layer pixel of `cell`; of `end` for the pixel after the last cell.
        int start(int cell) const { return starts[static_cast<std::size_t>(cell - first)]; }
    };
    // Fills `axis` in place, keeping its tables' memory from frame to frame.
    static void placeAxis(Axis& axis, double origin, double cellSize, int count, int clipFrom, int clipTo,
                          double glyphInset);

    void renderRange(int left, int right, int top, int bottom, const LayerLook& look);
    void fillCells(int left, int right, int top, int bottom, bool tinted);
    void drawNumberAndTint(int column, int row, const LayerLook& look);
    void drawLines(int left, int right, int top, int bottom, const LayerLook& look);
    QRgb* line(int y) { return firstLine + static_cast<std::ptrdiff_t>(y) * lineStride; }

    const PaintController& ctrl;
    const CellImage& cellImage;
    DevicePlacement placed;
    bool isPlaced = false;
    Axis columns;
    Axis rows;
    QImage pixels;
    QRgb* firstLine = nullptr;  // the layer's pixels, taken once rather than per row
    std::ptrdiff_t lineStride = 0;
    std::vector<int> verticalLines;
};

}  // namespace tinterra

/*
 * Renders the visible part of the grid into one RGB32 image at device resolution. place first maps
 * each axis's cells to device pixels through placeAxis and resizes the image. After that,
 * renderAll or renderCells draw through renderRange, which fills cell colours from CellImage rows,
 * then adds numbers and wrong tints to unpainted cells, then blends the grid lines. Cells are
 * indexed row-major by the controller's width, and every per-axis table is indexed from the axis's
 * first visible cell.
 */
#include "canvas/grid_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas/cell_image.h"
#include "canvas/number_glyphs.h"
#include "canvas/pixel_blend.h"
#include "game/paint_controller.h"

namespace tinterra {
namespace {

// This value means no target colour in target(), and no wrong colour in wrong().
constexpr std::uint8_t noColour = 255;
// A number's box starts this fraction of a cell in from the cell's top-left corner.
constexpr double glyphInsetCells = 0.09;

}  // namespace

GridLayer::GridLayer(const PaintController& controller, const CellImage& cells)
    : ctrl(controller), cellImage(cells) {}

void GridLayer::placeAxis(Axis& axis, double origin, double cellSize, int count, int clipFrom, int clipTo,
                          double glyphInset) {
    // A pixel belongs to the cell that holds its centre.
    const auto edge = [&](int index) { return static_cast<int>(std::ceil(origin + index * cellSize - 0.5)); };
    // This guesses the cell by division, clamps the guess into the grid, then steps until it
    // agrees with edge's rounding. With origin 0 and cellSize 2.5, edges fall at 0, 2 and 5, so
    // pixels 0–1 belong to cell 0 and pixels 2–4 to cell 1.
    const auto cellAt = [&](int pixel) {
        const double guess = std::floor((pixel + 0.5 - origin) / cellSize);
        int cell = static_cast<int>(std::clamp(guess, 0.0, static_cast<double>(count - 1)));
        while (cell > 0 && edge(cell) > pixel) --cell;
        while (cell + 1 < count && edge(cell + 1) <= pixel) ++cell;
        return cell;
    };
    axis.edges.clear();
    axis.starts.clear();
    axis.glyphOffsets.clear();
    axis.first = axis.end = 0;
    axis.count = count;
    // farEdge is the pixel just past the last cell, where the far grid line lies outside the
    // layer.
    axis.farEdge = edge(count);
    // The layer covers only those clip pixels that lie on the grid. When there are none, the axis
    // is left with no cells and no pixels.
    axis.pixelFrom = std::max(clipFrom, edge(0));
    axis.pixelTo = std::min(clipTo, edge(count));
    if (count == 0 || axis.pixelTo <= axis.pixelFrom) {
        axis.pixelTo = axis.pixelFrom;
        axis.cellOfPixel.clear();
        return;
    }
    axis.first = cellAt(axis.pixelFrom);
    // pixelTo is exclusive, so the last visible cell is the one that holds pixel pixelTo - 1.
    axis.end = cellAt(axis.pixelTo - 1) + 1;
    const int size = axis.pixelTo - axis.pixelFrom;
    // There is one more edge than there are visible cells, so start(end) gives the pixel after the
    // last cell. The first edge can lie before the layer, which is why starts keeps a clamped
    // copy.
    for (int index = axis.first; index <= axis.end; ++index) {
        axis.edges.push_back(edge(index) - axis.pixelFrom);
        axis.starts.push_back(std::clamp(axis.edges.back(), 0, size));
    }
    axis.cellOfPixel.resize(static_cast<std::size_t>(size));
    // starts runs from 0 to size without gaps, so every layer pixel gets exactly one cell.
    for (int index = axis.first; index < axis.end; ++index)
        std::fill(axis.cellOfPixel.begin() + axis.start(index),
                  axis.cellOfPixel.begin() + axis.start(index + 1), index);
    // The glyph corner is rounded to a whole device pixel. It need not match the cell's first
    // pixel, and drawNumberAndTint clips the glyph to the cell.
    for (int index = axis.first; index < axis.end; ++index)
        axis.glyphOffsets.push_back(static_cast<int>(std::lround(origin + (index + glyphInset) * cellSize)) -
                                    axis.pixelFrom);
}

bool GridLayer::place(const DevicePlacement& placement) {
    // The first call always places. After that, an unchanged placement returns false and keeps the
    // rendered pixels.
    if (isPlaced && placement == placed) return false;
    placed = placement;
    isPlaced = true;
    const QRect& clip = placement.clip;
    placeAxis(columns, placement.originX, placement.cellSize, ctrl.width(), clip.left(), clip.right() + 1,
              glyphInsetCells);
    placeAxis(rows, placement.originY, placement.cellSize, ctrl.height(), clip.top(), clip.bottom() + 1,
              glyphInsetCells);
    // A new image is made only when the size changes. Its contents are then undefined, which the
    // true return covers by calling for a full render.
    const QSize size(columns.pixelTo - columns.pixelFrom, rows.pixelTo - rows.pixelFrom);
    if (size.isEmpty())
        pixels = QImage();
    else if (pixels.size() != size)
        pixels = QImage(size, QImage::Format_RGB32);
    // The row pointer and stride are taken again after every place, since a new image has new
    // memory.
    firstLine = pixels.isNull() ? nullptr : reinterpret_cast<QRgb*>(pixels.bits());
    lineStride = pixels.isNull() ? 0 : pixels.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
    return true;
}

int GridLayer::visibleCellCount() const {
    // The caller compares the number of changed cells with this to choose between per-cell and
    // full rendering.
    return (columns.end - columns.first) * (rows.end - rows.first);
}

void GridLayer::renderAll(const LayerLook& look) {
    if (pixels.isNull()) return;
    renderRange(columns.first, columns.end, rows.first, rows.end, look);
}

void GridLayer::renderCells(const std::vector<int>& cells, const LayerLook& look) {
    if (pixels.isNull()) return;
    const int width = ctrl.width();
    for (const int cell : cells) {
        const int row = cell / width;
        const int column = cell - row * width;
        // Cells outside the visible range are skipped here; the full render drawn when the view
        // moves onto them covers them.
        if (column < columns.first || column >= columns.end || row < rows.first || row >= rows.end) continue;
        renderRange(column, column + 1, row, row + 1, look);
    }
}

// The order of drawing: cell squares (white, grey or painted; with their wrong tints when no
// numbers show), then the numbers of unpainted cells with the wrong tints over them, then the
// grid lines. Numbers go only on unpainted cells, so drawing them after the painted squares
// looks as if the squares covered them.
void GridLayer::renderRange(int left, int right, int top, int bottom, const LayerLook& look) {
    // CellImage's tinted rows carry the wrong tints only when numbers are hidden. With numbers
    // shown, drawNumberAndTint tints after drawing the number, so the tint covers the number as
    // well.
    fillCells(left, right, top, bottom, look.numbers == nullptr);
    if (look.numbers)
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column) drawNumberAndTint(column, row, look);
    if (look.lineAlpha > 0) drawLines(left, right, top, bottom, look);
}

void GridLayer::fillCells(int left, int right, int top, int bottom, bool tinted) {
    const int x0 = columns.start(left);
    const int x1 = columns.start(right);
    const int y0 = rows.start(top);
    const int y1 = rows.start(bottom);
    const int* cellColumn = columns.cellOfPixel.data();
    for (int y = y0; y < y1; ++y) {
        const int row = rows.cellOfPixel[static_cast<std::size_t>(y)];
        QRgb* target = line(y);
        // Pixel rows of one cell row are alike.
        if (y > y0 && rows.cellOfPixel[static_cast<std::size_t>(y - 1)] == row) {
            std::memcpy(target + x0, line(y - 1) + x0, static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
            continue;
        }
        // Each row holds one colour per grid column, read through cellColumn for every pixel.
        const QRgb* source = tinted ? cellImage.tintedRow(row) : cellImage.baseRow(row);
        for (int x = x0; x < x1; ++x) target[x] = source[cellColumn[x]];
    }
}

void GridLayer::drawNumberAndTint(int column, int row, const LayerLook& look) {
    const auto cell = static_cast<std::size_t>(row) * ctrl.width() + column;
    const std::uint8_t colour = ctrl.target()[cell];
    // Cells with no target colour get neither a number nor a tint, and neither do painted cells.
    if (colour == noColour || ctrl.painted()[cell]) return;
    const int x0 = columns.start(column);
    const int x1 = columns.start(column + 1);
    const int y0 = rows.start(row);
    const int y1 = rows.start(row + 1);

    // The glyph, already on the cell's grey, clipped to its cell so that rendering a neighbour
    // never leaves ink behind.
    const NumberGlyphs::Glyph& glyph = look.numbers->glyph(colour);
    const int glyphX = columns.glyphOffsets[static_cast<std::size_t>(column - columns.first)];
    const int glyphY = rows.glyphOffsets[static_cast<std::size_t>(row - rows.first)];
    const int side = look.numbers->side();
    // Only the glyph rows inside the cell are copied, and from each row only its inked span. For
    // example, a glyph at layer y 10 with side 20 in a cell spanning y 8 to 24 copies rows 10 to
    // 24.
    for (int y = std::max(y0, glyphY); y < std::min(y1, glyphY + side); ++y) {
        const auto [inkFrom, inkTo] = glyph.inkSpans[static_cast<std::size_t>(y - glyphY)];
        const QRgb* ink = glyph.row(y - glyphY);
        QRgb* target = line(y);
        const int from = std::max(x0, glyphX + inkFrom);
        const int to = std::min(x1, glyphX + inkTo);
        for (int x = from; x < to; ++x) target[x] = ink[x - glyphX];
    }

    const std::uint8_t wrong = ctrl.wrong()[cell];
    if (wrong == noColour) return;
    const QRgb tint = cellImage.tintColour(wrong);
    for (int y = y0; y < y1; ++y) {
        QRgb* target = line(y);
        // The tint blends over the whole cell, number included, at CellImage's tint alpha.
        for (int x = x0; x < x1; ++x) target[x] = mix(target[x], tint, cellImage.tintAlpha());
    }
}

void GridLayer::drawLines(int left, int right, int top, int bottom, const LayerLook& look) {
    const int width = pixels.width();
    const int height = pixels.height();
    const int x0 = columns.start(left);
    const int x1 = columns.start(right);
    // A black line at an alpha darkens what is under it; any other colour blends.
    const bool black = (look.lineColour & 0xFFFFFFu) == 0;
    // keep is the share of each channel a black line leaves: at alpha 64 that is 191/255.
    const std::uint32_t keep = 255 - look.lineAlpha;
    const auto drawRun = [&](QRgb* from, int count) {
        if (black) {
            darken(from, count, keep);
            return;
        }
        for (int index = 0; index < count; ++index)
            from[index] = mix(from[index], look.lineColour, look.lineAlpha);
    };
    // The vertical lines within the range, visited row by row for the sake of the cache.
    std::vector<int>& xs = verticalLines;
    xs.clear();
    for (int column = left; column < right; ++column) {
        const auto index = static_cast<std::size_t>(column - columns.first);
        const int x = columns.edges[index];
        // A line is lineWidth pixels thick but never wider than its cell, so it stays inside the
        // cell it belongs to. Pixels outside the layer are dropped.
        const int thickness = std::min(placed.lineWidth, columns.edges[index + 1] - x);
        for (int offset = 0; offset < thickness; ++offset)
            if (x + offset >= 0 && x + offset < width) xs.push_back(x + offset);
    }
    for (int y = rows.start(top); y < rows.start(bottom); ++y) {
        QRgb* target = line(y);
        if (black)
            for (const int x : xs) target[x] = scaleChannels(target[x], keep) | 0xFF000000u;
        else
            for (const int x : xs) target[x] = mix(target[x], look.lineColour, look.lineAlpha);
    }
    // Horizontal lines span the whole width of the range, so where they cross the vertical lines
    // those pixels are blended a second time.
    for (int row = top; row < bottom; ++row) {
        const auto index = static_cast<std::size_t>(row - rows.first);
        const int y = rows.edges[index];
        const int thickness = std::min(placed.lineWidth, rows.edges[index + 1] - y);
        for (int offset = 0; offset < thickness; ++offset)
            if (y + offset >= 0 && y + offset < height) drawRun(line(y + offset) + x0, x1 - x0);
    }
}

QRect GridLayer::rightEdgeLine() const {
    // Drawn only when the last column is visible: one lineWidth wide at farEdge, as tall as the
    // layer, and cut to the clip.
    if (pixels.isNull() || columns.end != columns.count) return {};
    return QRect(columns.farEdge, rows.pixelFrom, placed.lineWidth, pixels.height()).intersected(placed.clip);
}

QRect GridLayer::bottomEdgeLine() const {
    // Drawn only when the last row is visible, as wide as the layer and cut to the clip.
    if (pixels.isNull() || rows.end != rows.count) return {};
    return QRect(columns.pixelFrom, rows.farEdge, pixels.width(), placed.lineWidth).intersected(placed.clip);
}

}  // namespace tinterra

/*
 * Collects every cell edge of a colouring page into three sets by what the edge separates, then
 * strokes each set in black with a width that grows with the cell size. Each non-empty cell always
 * emits its left and top edges. It emits its right and bottom edges only towards an empty cell or
 * the picture border, so an edge shared by two filled cells is emitted once, by the cell to the
 * right or below.
 */
#include "app/colouring_contours.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace tinterra {
namespace {

// Where an edge goes when it is drawn from the cell on its right or below.
std::vector<QLine>& setFor(ColouringContours& contours, int neighbour, int value) {
    // An empty neighbour makes the edge part of the outline. Otherwise the neighbour's colour
    // decides between a same-colour line and a colour-border line.
    if (neighbour == pixfmt::kEmptyCell) return contours.outer;
    return neighbour == value ? contours.sameColour : contours.colourBorder;
}

void strokeLines(QPainter& painter, const std::vector<QLine>& lines, double width) {
    if (lines.empty()) return;
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

}  // namespace

ColouringContours colouringContours(const pixfmt::PixFrame& frame, int s) {
    ColouringContours contours;
    const int columns = frame.width;
    const int rows = frame.height;
    auto cellAt = [&](int column, int row) {
        return static_cast<int>(frame.cells[static_cast<std::size_t>(row * columns + column)]);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int value = cellAt(c, r);
            if (value == pixfmt::kEmptyCell) continue;
            const int left = c * s;
            const int top = r * s;
            const int right = (c + 1) * s;
            const int bottom = (r + 1) * s;
            // Neighbours outside the picture count as empty, so the first column and the first row
            // always contribute outline edges.
            const int leftNeighbour = c == 0 ? pixfmt::kEmptyCell : cellAt(c - 1, r);
            const int upperNeighbour = r == 0 ? pixfmt::kEmptyCell : cellAt(c, r - 1);
            setFor(contours, leftNeighbour, value).emplace_back(left, top, left, bottom);
            setFor(contours, upperNeighbour, value).emplace_back(left, top, right, top);
            // Right and bottom edges towards a filled cell are drawn by that cell.
            if (c == columns - 1 || cellAt(c + 1, r) == pixfmt::kEmptyCell) {
                contours.outer.emplace_back(right, top, right, bottom);
            }
            if (r == rows - 1 || cellAt(c, r + 1) == pixfmt::kEmptyCell) {
                contours.outer.emplace_back(left, bottom, right, bottom);
            }
        }
    }
    return contours;
}

double sameColourLineWidth(int cellPixels) {
    // The widths scale with the cell but have floors. For 40-pixel cells, 0.012 × 40 = 0.48 rises
    // to 1, the colour border is 0.065 × 40 = 2.6 and the outline is 0.09 × 40 = 3.6.
    return std::max(1.0, 0.012 * cellPixels);
}
double colourBorderLineWidth(int cellPixels) {
    return std::max(2.0, 0.065 * cellPixels);
}
double outerLineWidth(int cellPixels) {
    return std::max(2.0, 0.09 * cellPixels);
}

void drawColouringContours(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels) {
    const ColouringContours contours = colouringContours(frame, cellPixels);
    painter.save();
    // With antialiasing off, the lines stay crisp on the pixel grid.
    painter.setRenderHint(QPainter::Antialiasing, false);
    strokeLines(painter, contours.sameColour, sameColourLineWidth(cellPixels));
    strokeLines(painter, contours.colourBorder, colourBorderLineWidth(cellPixels));
    strokeLines(painter, contours.outer, outerLineWidth(cellPixels));
    painter.restore();
}

}  // namespace tinterra

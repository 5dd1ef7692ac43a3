#pragma once

#include <QLine>
#include <vector>

#include "pixfmt/picture.h"

class QPainter;

namespace tinterra {

// The cell edges of a colouring page, sorted by what they separate. Each edge between two
// non-empty cells appears once; empty cells add nothing.
struct ColouringContours {
    std::vector<QLine> sameColour;    // between two cells of one colour
    std::vector<QLine> colourBorder;  // between cells of two colours
    std::vector<QLine> outer;         // between a cell and an empty cell or the picture's edge
};

// The edges of `frame` with cells of `cellPixels` pixels a side.
ColouringContours colouringContours(const pixfmt::PixFrame& frame, int cellPixels);

// Strokes the three sets in black, thinnest first, so that the heavier lines stay on top.
void drawColouringContours(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels);

// Stroke widths of the three sets for cells of `cellPixels` pixels.
double sameColourLineWidth(int cellPixels);
double colourBorderLineWidth(int cellPixels);
double outerLineWidth(int cellPixels);

}  // namespace tinterra

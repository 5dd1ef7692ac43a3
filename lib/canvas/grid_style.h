#pragma once

#include <QColor>

#include "app/theme.h"

namespace tinterra {

// The look of the paintable grid. Cell, grey and number colours come from the picture (GridModel).
struct GridStyle {
    QColor emptyCell = theme::colours::white;
    QColor lines = theme::colours::black;
    double lineAlpha = 0.22;
    // Grid lines fade in between these cell sizes (logical pixels per cell), numbers between
    // the second pair; below the first of each they are not drawn at all.
    double linesFrom = 6;
    double linesFull = 13;
    double numbersFrom = 8.5;
    double numbersFull = 15;
    double numberBox = 0.82;    // side of a number glyph, in cells
    double numberInset = 0.09;  // from the cell's top-left corner, in cells
    double wrongTintAlpha = 0.42;
    QColor flash = theme::colours::white;  // over a freshly painted cell
    double flashAlpha = 0.55;
    double wrongFillAlpha = 0.5;
    double wrongOutlineAlpha = 0.9;
    double wrongOutlineWidth = 2;  // screen pixels
    QColor finder = theme::colours::white;
    // Under the white ring and square, wider: the finder shows on light cells as on dark ones.
    QColor finderHalo = theme::hex(0x1E1629, 150);
    double finderHaloWidth = 2;  // screen pixels on each side of the white
    double finderRingAlpha = 0.9;
    double finderRingWidth = 2.5;  // screen pixels
    double finderSquareWidth = 2;  // screen pixels
};

}  // namespace tinterra

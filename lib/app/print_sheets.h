#pragma once

#include <QRect>
#include <vector>

#include "app/picture_print_mode.h"
#include "pixfmt/picture.h"

namespace tinterra {

// How a printable page goes on paper. A colouring page is for crayons: when its cells would print
// smaller than `kSmallestCellMm` on one sheet, the page goes first as a map of the others and the
// picture follows in overlapping parts, one a sheet, with cells large enough to colour. The
// finished artwork always prints on one sheet.
struct PrintSheets {
    // Every sheet is planned for this area, which fits inside A4 and US Letter with half an inch
    // of margin, so the count holds for either paper.
    static constexpr double kAreaShortMm = 184.0;
    static constexpr double kAreaLongMm = 254.0;
    static constexpr double kSmallestCellMm = 4.0;
    // Above the cells of a part: its page number and the small map of the parts.
    static constexpr double kHeaderMm = 16.0;
    // Around the cells of a part: the marks where its neighbours begin and end.
    static constexpr double kEdgeMm = 3.0;
    // A picture too large for this many parts across or down prints in that many with smaller
    // cells: a wall of paper helps nobody.
    static constexpr int kMostPartsAcross = 4;

    bool landscape = false;
    int columns = 1;  // parts across
    int rows = 1;     // parts down
    // In cells, in reading order; empty when the page fits on one sheet. Neighbouring parts share
    // at least one row or column of cells.
    std::vector<QRect> parts;

    int sheetCount() const { return 1 + static_cast<int>(parts.size()); }
    // The sheet of part `part` (0-based), counting the map as sheet 1.
    static int sheetOfPart(int part) { return part + 2; }
};

// Throws ArgumentError "Invalid picture or frame" as the printable page does.
PrintSheets planPrintSheets(const pixfmt::PixPicture& picture, PicturePrintMode mode);

// `length` cells cut into the fewest spans of at most `capacity` cells (at least 2), but never more
// than `most` spans, that overlap their neighbours by one cell or more, all of one length: the
// first starts at 0, the last ends at `length`. Each span is {start, length}.
std::vector<std::pair<int, int>> overlappingSpans(int length, int capacity, int most);

}  // namespace tinterra

/*
 * Decides whether a colouring page prints on one sheet or in overlapping parts. planPrintSheets
 * sizes the whole page to the planned area. When cells would print too small, it cuts columns and
 * rows with overlappingSpans and crosses them into part rectangles.
 */
#include "app/print_sheets.h"

#include <algorithm>
#include <cmath>

#include "app/printable_layout.h"

namespace tinterra {

std::vector<std::pair<int, int>> overlappingSpans(int length, int capacity, int most) {
    if (length <= capacity) return {{0, length}};
    // n spans of s cells with one shared cell between neighbours cover n·s − (n − 1) cells.
    const int count = std::min((length - 1 + capacity - 2) / (capacity - 1), most);
    const int span = (length + count - 1 + count - 1) / count;  // ⌈(length + count − 1) / count⌉
    std::vector<std::pair<int, int>> spans;
    spans.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Steps of at most ⌈(length − span) / (count − 1)⌉ ≤ span − 1 keep the overlap.
        spans.emplace_back(static_cast<int>(static_cast<long long>(i) * (length - span) / (count - 1)), span);
    }
    return spans;
}

PrintSheets planPrintSheets(const pixfmt::PixPicture& picture, PicturePrintMode mode) {
    const PrintableLayout layout(picture, mode);
    PrintSheets sheets;
    sheets.landscape = layout.width > layout.height;
    if (mode == PicturePrintMode::colour) return sheets;

    const double areaWidth = sheets.landscape ? PrintSheets::kAreaLongMm : PrintSheets::kAreaShortMm;
    const double areaHeight = sheets.landscape ? PrintSheets::kAreaShortMm : PrintSheets::kAreaLongMm;
    const double millimetresPerPixel = std::min(areaWidth / layout.width, areaHeight / layout.height);
    if (layout.cellPixels * millimetresPerPixel >= PrintSheets::kSmallestCellMm) return sheets;

    const double edges = 2 * PrintSheets::kEdgeMm;
    // Upright this allows 44 cells across and 58 down; in landscape it allows 62 across and 40
    // down.
    const int across = static_cast<int>((areaWidth - edges) / PrintSheets::kSmallestCellMm);
    const int down =
        static_cast<int>((areaHeight - PrintSheets::kHeaderMm - edges) / PrintSheets::kSmallestCellMm);
    const auto columns = overlappingSpans(picture.width(), across, PrintSheets::kMostPartsAcross);
    const auto rows = overlappingSpans(picture.height(), down, PrintSheets::kMostPartsAcross);
    sheets.columns = static_cast<int>(columns.size());
    sheets.rows = static_cast<int>(rows.size());
    for (const auto& [top, height] : rows)
        for (const auto& [left, width] : columns) sheets.parts.emplace_back(left, top, width, height);
    return sheets;
}

}  // namespace tinterra

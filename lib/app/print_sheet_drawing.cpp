/*
 * Draws the sheets that a colouring page is split into when it prints in parts. drawPartMap marks
 * each part's outline and sheet number on the finished printable page. drawPartSheet draws one
 * part at 300 dots per inch over the planned area: a header with the page number and a map of all
 * parts, the part's cropped cells with contours and, if chosen, numbers, and marks in the margin
 * where neighbours begin and end. Both read the parts in reading order, so a part's index, its
 * place in the map and its sheet number stay in step.
 */
#include "app/print_sheet_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/colouring_contours.h"
#include "app/print_fonts.h"
#include "app/print_glyphs.h"

namespace tinterra {
namespace {

const QColor kMapInk(0x55, 0x55, 0x55);
const QColor kMarkInk(0x88, 0x88, 0x88);

// Millimetres to sheet dots, rounded to the nearest: 254 mm gives exactly 3000, 184 mm gives 2173,
// 16 mm gives 188.98 and so 189, and 3 mm gives 35.
int dots(double millimetres) {
    return static_cast<int>(std::lround(millimetres / 25.4 * kSheetDotsPerInch));
}

QSize sheetSize(const PrintSheets& sheets) {
    const int shortSide = dots(PrintSheets::kAreaShortMm);
    const int longSide = dots(PrintSheets::kAreaLongMm);
    return sheets.landscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
}

// The sheet number centred on `centre` in a white box with a dark rim.
void drawSheetNumber(QPainter& painter, const QPointF& centre, double height, const QString& label) {
    const QFont font = printFont(0.7 * height, *painter.device());
    const QFontMetricsF metrics(font, painter.device());
    // The box is never narrower than it is tall, and a wider label gets a quarter of the height as
    // padding on each side.
    const double width = std::max(height, metrics.horizontalAdvance(label) + 0.5 * height);
    const QRectF box(centre.x() - width / 2, centre.y() - height / 2, width, height);
    painter.setPen(QPen(kMapInk, std::max(2.0, 0.06 * height)));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 0.2 * height, 0.2 * height);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
}

// The parts as small boxes in their places, the one at `current` filled.
void drawPartsMap(QPainter& painter, const PrintSheets& sheets, int current, const QRectF& area) {
    // The gap is 8 % of the smaller share of the area that one part gets. The box is the largest
    // square at which all columns and rows, with their gaps, fit both ways. The map is set against
    // the right edge of `area` and centred down it, which leaves the left for the page number.
    const double gap = 0.08 * std::min(area.width() / sheets.columns, area.height() / sheets.rows);
    const double box = std::min((area.width() - gap * (sheets.columns - 1)) / sheets.columns,
                                (area.height() - gap * (sheets.rows - 1)) / sheets.rows);
    const double left = area.right() - sheets.columns * box - (sheets.columns - 1) * gap;
    const double top = area.top() + (area.height() - sheets.rows * box - (sheets.rows - 1) * gap) / 2;
    painter.setPen(QPen(kMapInk, std::max(2.0, 0.06 * box)));
    for (int part = 0; part < static_cast<int>(sheets.parts.size()); ++part) {
        const int column = part % sheets.columns;
        const int row = part / sheets.columns;
        painter.setBrush(part == current ? QBrush(kMapInk) : QBrush(Qt::white));
        painter.drawRect(QRectF(left + column * (box + gap), top + row * (box + gap), box, box));
    }
}

// A short line outside the cells at every place where a neighbouring part begins or ends, so that
// sheets laid side by side line up.
void drawOverlapMarks(QPainter& painter, const PrintSheets& sheets, int part, const QRect& grid,
                      int cellPixels, int length) {
    const QRect own = sheets.parts[static_cast<std::size_t>(part)];
    const int column = part % sheets.columns;
    const int row = part / sheets.columns;
    painter.setPen(QPen(kMarkInk, std::max(2.0, 0.08 * cellPixels), Qt::SolidLine, Qt::FlatCap));
    const auto across = [&](int cell) {
        const int x = grid.left() + (cell - own.left()) * cellPixels;
        painter.drawLine(x, grid.top() - length, x, grid.top() - 1);
        painter.drawLine(x, grid.bottom() + 1, x, grid.bottom() + length);
    };
    const auto down = [&](int cell) {
        const int y = grid.top() + (cell - own.top()) * cellPixels;
        painter.drawLine(grid.left() - length, y, grid.left() - 1, y);
        painter.drawLine(grid.right() + 1, y, grid.right() + length, y);
    };
    const auto partAt = [&](int c, int r) {
        return sheets.parts[static_cast<std::size_t>(r * sheets.columns + c)];
    };
    // QRect's right() and bottom() are inclusive, so right() + 1 is the first cell after the left
    // neighbour. Example: own columns 20–39 with a left neighbour ending at 20 put a mark at 21,
    // one cell in from the grid's left edge; a right neighbour starting at 39 puts one at the left
    // edge of the last column.
    if (column > 0) across(partAt(column - 1, row).right() + 1);
    if (column + 1 < sheets.columns) across(partAt(column + 1, row).left());
    if (row > 0) down(partAt(column, row - 1).bottom() + 1);
    if (row + 1 < sheets.rows) down(partAt(column, row + 1).top());
}

}  // namespace

// Copies one contiguous run of cells.width() values from each row of the row-major cells; `cells`
// must lie inside `frame`.
pixfmt::PixFrame cropFrame(const pixfmt::PixFrame& frame, const QRect& cells) {
    pixfmt::PixFrame part;
    part.width = cells.width();
    part.height = cells.height();
    part.cells.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        const auto start =
            frame.cells.begin() + static_cast<std::ptrdiff_t>(row) * frame.width + cells.left();
        part.cells.insert(part.cells.end(), start, start + cells.width());
    }
    return part;
}

void drawPartMap(QImage& page, const PrintableLayout& layout, const PrintSheets& sheets) {
    if (sheets.parts.empty()) return;
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here one cell is cellPixels square, with (0, 0) at the picture's top-left on the page,
    // so part rectangles given in cells scale straight to pixels.
    painter.translate(layout.artworkLeft, PrintableLayout::margin);
    const int cell = layout.cellPixels;
    const double line = std::max(3.0, 0.0025 * layout.contentWidth);
    painter.setPen(QPen(kMapInk, line, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& part : sheets.parts)
        painter.drawRect(
            QRectF(part.left() * cell, part.top() * cell, part.width() * cell, part.height() * cell));
    for (int part = 0; part < static_cast<int>(sheets.parts.size()); ++part) {
        const QRect cells = sheets.parts[static_cast<std::size_t>(part)];
        const QPointF centre((cells.left() + cells.width() / 2.0) * cell,
                             (cells.top() + cells.height() / 2.0) * cell);
        // The label box grows with the part's shorter side, but never past 4 % of the content
        // width.
        const double height =
            std::min(0.25 * std::min(cells.width(), cells.height()) * cell, 0.04 * layout.contentWidth);
        drawSheetNumber(painter, centre, height, QString::number(PrintSheets::sheetOfPart(part)));
    }
}

QImage drawPartSheet(const pixfmt::PixPicture& picture, PicturePrintMode mode, const PrintSheets& sheets,
                     int part) {
    const QRect cells = sheets.parts.at(static_cast<std::size_t>(part));
    const QSize size = sheetSize(sheets);
    const int header = dots(PrintSheets::kHeaderMm);
    const int edge = dots(PrintSheets::kEdgeMm);
    // The largest whole cell size that fits the sheet minus both edges across, and minus the
    // header and both edges down, never below 1. Example: upright 2173 × 3000 with a 189-dot
    // header and 35-dot edges, a part of 45 × 63 cells gets min(2103 / 45, 2741 / 63) = min(46,
    // 43) = 43.
    const int cellPixels = std::max(1, std::min((size.width() - 2 * edge) / cells.width(),
                                                (size.height() - header - 2 * edge) / cells.height()));
    const QRect grid(QPoint((size.width() - cells.width() * cellPixels) / 2, header + edge),
                     QSize(cells.width() * cellPixels, cells.height() * cellPixels));

    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(Qt::LeftToRight);
    const QRectF top(edge, 0.15 * header, size.width() - 2 * edge, 0.7 * header);
    painter.setFont(printFont(0.6 * top.height(), *painter.device()));
    painter.setPen(Qt::black);
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(PrintSheets::sheetOfPart(part)).arg(sheets.sheetCount()));
    drawPartsMap(painter, sheets, part, top);
    // Marks are edge − 4 dots long, so they stay at least 4 dots clear of the header and of the
    // sheet's sides and bottom.
    drawOverlapMarks(painter, sheets, part, grid, cellPixels, edge - 4);

    // Contours and numbers are drawn in the part's own cell coordinates. The painter moves to the
    // grid's corner, and the cropped frame starts at (0, 0). Only the first frame is printed.
    painter.translate(grid.topLeft());
    const pixfmt::PixFrame own = cropFrame(picture.frames.front(), cells);
    drawColouringContours(painter, own, cellPixels);
    if (mode == PicturePrintMode::numbered) drawCellNumbers(painter, own, cellPixels);
    painter.end();
    return sheet;
}

}  // namespace tinterra

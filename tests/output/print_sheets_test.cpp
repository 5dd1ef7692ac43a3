// How a colouring page goes on paper: one sheet while its cells stay large enough for crayons,
// else the page as a map and the picture in overlapping parts.
#include "app/print_sheets.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "app/print_sheet_drawing.h"
#include "app/printable_layout.h"
#include "picture_fixture.h"
#include "platform/errors.h"

namespace tinterra::testing {
namespace {

// Millimetres a cell of a part covers once its sheet is scaled to fit `paper` with Qt's default
// printer margins.
double printedCellMm(const QImage& sheet, int cellPixels, QPageSize::PageSizeId paper, bool landscape) {
    // The printer is set up only to read its page layout, and nothing is painted on it. paintRect
    // gives the area inside Qt's default margins for that paper and orientation, in millimetres.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // The sheet is scaled uniformly to fit that area, so the tighter of the two axes sets
    // millimetres per pixel. A cell's printed size is its pixel width times that.
    const double millimetresPerPixel = std::min(area.width() / sheet.width(), area.height() / sheet.height());
    return cellPixels * millimetresPerPixel;
}

// For each capacity and every length up to 600, with a span limit of 1000 that never binds, the
// spans must start at 0 and end exactly at the length. They must all have one size no larger than
// the capacity, and each must start after its predecessor while still sharing at least one cell
// with it.
TEST(OverlappingSpans, CoverTheLengthWithSharedCellsAndNoMoreSpansThanNeeded) {
    for (const int capacity : {2, 3, 7, 44, 58}) {
        for (int length = 1; length <= 600; ++length) {
            SCOPED_TRACE(::testing::Message() << length << " cells in spans of " << capacity);
            const auto spans = overlappingSpans(length, capacity, 1000);
            ASSERT_FALSE(spans.empty());
            EXPECT_EQ(spans.front().first, 0);
            EXPECT_EQ(spans.back().first + spans.back().second, length);
            for (const auto& [start, span] : spans) {
                EXPECT_LE(span, capacity);
                EXPECT_EQ(span, spans.front().second);
            }
            for (std::size_t i = 1; i < spans.size(); ++i) {
                EXPECT_GT(spans[i].first, spans[i - 1].first);
                // A span's start must not pass the previous span's last cell, start + span − 1.
                EXPECT_LE(spans[i].first, spans[i - 1].first + spans[i - 1].second - 1) << "no shared cell";
            }
            // One span fewer could not cover the length with a shared cell between neighbours.
            const int n = static_cast<int>(spans.size());
            if (n > 1) {
                // n spans of this capacity sharing n − 1 cells reach at most n × capacity − (n −
                // 1), so n − 1 spans reach (n − 1) × capacity − (n − 2). The length must exceed
                // that. With capacity 44 and two spans, for example, the length must be more than
                // 44, or one span would have done.
                EXPECT_GT(length, (n - 1) * capacity - (n - 2));
            }
        }
    }
}

// Capped at 4 spans, a length that needs more spans at capacity 44 gets four spans longer than the
// capacity instead. 128 would reach only 4 × 128 − 3 = 509, short of 512.
TEST(OverlappingSpans, StopAtTheMostSpansWithLongerOnes) {
    const auto spans = overlappingSpans(512, 44, 4);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans.front().second, 129);  // 4 × 129 − 3 shared = 513 ≥ 512
    EXPECT_EQ(spans.back().first + spans.back().second, 512);
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_LT(spans[i].first, spans[i - 1].first + spans[i - 1].second);
}

// Numbered and empty pages of 128 × 160 need a 3 × 3 split, while the finished artwork of the same
// picture stays on one sheet. The test checks that orientation follows the page layout's shape and
// that columns and rows match the table. A split page needs one sheet per part plus one for the
// map, and the parts must reach every edge of the picture.
TEST(PrintSheetsPlan, SplitsOnlyColouringPagesWhoseCellsWouldBeTooSmall) {
    struct Case {
        const char* name;
        int width;
        int height;
        PicturePrintMode mode;
        int columns;
        int rows;
        bool landscape;
    };
    const Case cases[] = {
        {"a heart of 16 x 16", 16, 16, PicturePrintMode::numbered, 1, 1, false},
        {"40 x 40 still fits", 40, 40, PicturePrintMode::numbered, 1, 1, false},
        {"the balloon of 128 x 160", 128, 160, PicturePrintMode::numbered, 3, 3, false},
        {"the balloon, empty cells", 128, 160, PicturePrintMode::empty, 3, 3, false},
        {"the balloon, finished artwork", 128, 160, PicturePrintMode::colour, 1, 1, false},
        {"a wide strip", 200, 40, PicturePrintMode::numbered, 4, 1, true},
        {"512 x 512 at most 4 x 4", 512, 512, PicturePrintMode::numbered, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pixfmt::PixPicture picture = filledPicture(c.width, c.height, 8);
        const PrintSheets sheets = planPrintSheets(picture, c.mode);
        const PrintableLayout layout(picture, c.mode);
        EXPECT_EQ(sheets.landscape, layout.width > layout.height);
        EXPECT_EQ(sheets.landscape, c.landscape);
        EXPECT_EQ(sheets.columns, c.columns);
        EXPECT_EQ(sheets.rows, c.rows);
        const bool split = c.columns * c.rows > 1;
        // A 3 × 3 split gives 9 part sheets plus the map sheet, 10 in all.
        EXPECT_EQ(sheets.sheetCount(), split ? 1 + c.columns * c.rows : 1);
        if (!split) continue;
        QRect covered;
        // QRect's |= keeps the bounding rectangle, so this checks the outer extent of the parts
        // and not the absence of gaps.
        for (const QRect& part : sheets.parts) covered |= part;
        EXPECT_EQ(covered, QRect(0, 0, c.width, c.height));
    }
}

TEST(PrintSheetsPlan, RefusesAPictureWithoutCellsAsThePageDoes) {
    pixfmt::PixPicture picture = filledPicture(4, 4, 2);
    picture.frames.clear();
    EXPECT_THROW(planPrintSheets(picture, PicturePrintMode::numbered), ArgumentError);
}

class PartSheet : public ::testing::Test {
protected:
    // The picture's cells hold their column's colour, so each part shows where it was cut.
    static pixfmt::PixPicture stripes(int width, int height) {
        // 36 colours make every index column % 36 valid. Cells are stored row by row, at row ×
        // width + column.
        pixfmt::PixPicture picture = filledPicture(width, height, 36);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                picture.frames.front().cells[static_cast<std::size_t>(row * width + column)] =
                    static_cast<std::uint8_t>(column % 36);
        return picture;
    }

    // The black box of the part's cells: the heavy frame its edge cells draw.
    static QRect cellsBox(const QImage& sheet, int headerPixels) {
        // The box starts inverted, so a sheet without dark pixels below the header yields an
        // invalid rectangle. Only pixels with a grey level of 40 or less count, and rows of the
        // header are skipped.
        int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
        for (int y = headerPixels; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (qGray(sheet.pixel(x, y)) > 40) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
};

// Parts 0, 4 and 8 are the top-left corner, the centre and the bottom-right corner of the 3 × 3
// split.
TEST_F(PartSheet, CellsPrintAtLeastFourMillimetresOnA4AndLetter) {
    const pixfmt::PixPicture picture = stripes(128, 160);
    const PrintSheets sheets = planPrintSheets(picture, PicturePrintMode::numbered);
    ASSERT_EQ(sheets.parts.size(), 9u);
    // The header height in sheet pixels: millimetres to inches, times the sheet's dots per inch,
    // truncated.
    const int header = static_cast<int>(PrintSheets::kHeaderMm / 25.4 * kSheetDotsPerInch);
    for (const int part : {0, 4, 8}) {
        SCOPED_TRACE(part);
        const QImage sheet = drawPartSheet(picture, PicturePrintMode::numbered, sheets, part);
        EXPECT_EQ(sheet.size(), QSize(2173, 3000));  // 184 × 254 mm at 300 dpi
        const QRect box = cellsBox(sheet, header);
        const QRect cells = sheets.parts[static_cast<std::size_t>(part)];
        // Dividing the frame's width by the part's columns gives whole pixels per cell. The added
        // pixel keeps a box one pixel short of an exact multiple from rounding down.
        const int cellPixels = (box.width() + 1) / cells.width();
        EXPECT_NEAR(box.width(), cells.width() * cellPixels, 6) << "the frame holds the part's columns";
        EXPECT_NEAR(box.height(), cells.height() * cellPixels, 6) << "the frame holds the part's rows";
        // The frame is centred horizontally on the sheet.
        EXPECT_NEAR(box.center().x(), sheet.width() / 2, 4);
        // Fitted to portrait A4 or Letter, a cell must reach the smallest printed size, with 0.05
        // mm allowed for rounding.
        for (const auto paper : {QPageSize::A4, QPageSize::Letter})
            EXPECT_GE(printedCellMm(sheet, cellPixels, paper, false), PrintSheets::kSmallestCellMm - 0.05);
    }
}

TEST_F(PartSheet, MarksWhereEveryNeighbourBeginsOrEnds) {
    const pixfmt::PixPicture picture = stripes(128, 160);
    const PrintSheets sheets = planPrintSheets(picture, PicturePrintMode::empty);
    const int header = static_cast<int>(PrintSheets::kHeaderMm / 25.4 * kSheetDotsPerInch);
    const int middle = 4;  // neighbours on all four sides
    // The centre part is compared with parts 3 and 5 beside it and parts 1 and 7 above and below
    // it.
    const QImage sheet = drawPartSheet(picture, PicturePrintMode::empty, sheets, middle);
    const QRect box = cellsBox(sheet, header);
    const QRect own = sheets.parts[middle];
    const int cellPixels = (box.width() + 1) / own.width();
    const auto marked = [&](int x, int y) { return qGray(sheet.pixel(x, y)) < 200; };

    // Above the cells, at the columns where the left part ends and the right part begins; nowhere
    // else in that band.
    const int leftEnds = sheets.parts[3].right() + 1 - own.left();
    const int rightBegins = sheets.parts[5].left() - own.left();
    const int above = box.top() - 12;
    std::vector<int> marks;
    // The scan stays 2 pixels inside the frame's ends. A dark pixel within 10 of the last recorded
    // mark belongs to that mark, so a thick stroke counts once.
    for (int x = box.left() + 2; x < box.right() - 2; ++x)
        if (marked(x, above) && (marks.empty() || x > marks.back() + 10)) marks.push_back(x);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], box.left() + leftEnds * cellPixels, 4);
    EXPECT_NEAR(marks[1], box.left() + rightBegins * cellPixels, 4);

    // And beside the cells at the rows where the upper part ends and the lower begins.
    const int upperEnds = sheets.parts[1].bottom() + 1 - own.top();
    const int lowerBegins = sheets.parts[7].top() - own.top();
    // The upper part's end is marked left of the frame and the lower part's start right of it.
    // Midway between those rows the left side must be blank, so the marks are ticks and not a
    // continuous line.
    EXPECT_TRUE(marked(box.left() - 12, box.top() + upperEnds * cellPixels));
    EXPECT_TRUE(marked(box.right() + 12, box.top() + lowerBegins * cellPixels));
    EXPECT_FALSE(marked(box.left() - 12, box.top() + (upperEnds + lowerBegins) / 2 * cellPixels));
}

TEST(PartMap, OutlinesEveryPartOnThePageAndLeavesASmallPageAlone) {
    const pixfmt::PixPicture big = filledPicture(128, 160, 8);
    const PrintableLayout layout(big, PicturePrintMode::numbered);
    const PrintSheets sheets = planPrintSheets(big, PicturePrintMode::numbered);
    QImage page(layout.width, layout.height, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Draws the outline of each part onto the blank page image.
    drawPartMap(page, layout, sheets);
    // Each part's outline passes through its top edge, a third of the way along.
    for (const QRect& part : sheets.parts) {
        // A third of the way along each part's top edge, in page pixels. Searching 9 rows and 40
        // columns from there allows for the stroke's width and for neighbouring outlines that
        // overlap.
        const int x = layout.artworkLeft + (part.left() + part.width() / 3) * layout.cellPixels;
        const int y = PrintableLayout::margin + part.top() * layout.cellPixels;
        bool inked = false;
        for (int dy = -4; dy <= 4 && !inked; ++dy)
            for (int dx = 0; dx < 40 && !inked; ++dx) inked = qGray(page.pixel(x + dx, y + dy)) < 160;
        EXPECT_TRUE(inked) << "part at " << part.left() << "," << part.top();
    }

    // A 16 × 16 picture stays on one sheet, so the map must leave its page pixel for pixel
    // unchanged.
    const pixfmt::PixPicture small = filledPicture(16, 16, 4);
    const PrintableLayout smallLayout(small, PicturePrintMode::numbered);
    QImage smallPage(smallLayout.width, smallLayout.height, QImage::Format_RGB32);
    smallPage.fill(Qt::white);
    const QImage before = smallPage;
    drawPartMap(smallPage, smallLayout, planPrintSheets(small, PicturePrintMode::numbered));
    EXPECT_EQ(smallPage, before);
}

}  // namespace
}  // namespace tinterra::testing

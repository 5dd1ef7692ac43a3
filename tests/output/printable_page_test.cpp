/*
 * Checks the pixels of the printable page from drawPrintablePage and its PNG from
 * renderPrintablePicture, together with the contour sets, line widths and digit atlas the page is
 * drawn with. Small helpers count or bound dark pixels, meaning opaque pixels with a grey level
 * below 96, along a row, a column or within a rectangle of the rendered image. Picture coordinates
 * become page pixels by adding the layout's artworkLeft and the margin. The tests cover how edges
 * are sorted and stroked, where the numbers sit and how sharp they are, the finished-artwork mode
 * and its refusal of unfinished pictures, the encoded PNG, and the colour guide's swatches and
 * labels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "app/colouring_contours.h"
#include "app/picture_renderer.h"
#include "app/print_fonts.h"
#include "app/print_glyphs.h"
#include "app/printable_layout.h"
#include "picture_fixture.h"
#include "platform/errors.h"

namespace tinterra::testing {
namespace {

using ::testing::UnorderedElementsAreArray;

constexpr int kMargin = PrintableLayout::margin;

// Fully transparent pixels never count as ink, whatever their colour channels hold.
bool isDark(QRgb pixel) {
    return qAlpha(pixel) > 0 && qGray(pixel) < 96;
}

// Dark pixels of one row (horizontal) or column within `halfSpan` of `centre`.
int darkAcross(const QImage& image, QPoint centre, bool horizontal, int halfSpan = 80) {
    // Points off the image are skipped, so a probe near the page edge counts only the ink that
    // lies on the page. Across a single line the count is roughly the stroke's width.
    int count = 0;
    for (int d = -halfSpan; d <= halfSpan; ++d) {
        const QPoint p = horizontal ? QPoint(centre.x() + d, centre.y()) : QPoint(centre.x(), centre.y() + d);
        if (image.rect().contains(p) && isDark(image.pixel(p))) ++count;
    }
    return count;
}

int darkIn(const QImage& image, const QRect& area) {
    int count = 0;
    // Clipping lets callers pass areas that reach past the page.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) count += isDark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

QRect inkBounds(const QImage& image, const QRect& area) {
    // Starts as a null rectangle and grows to cover each dark pixel, so it stays null when there
    // is no ink. Unlike darkIn, the area is not clipped and must lie inside the image.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isDark(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Two rows: a run of colour 0, a colour-1 region, and an empty column on the right.
//   0 0 1 .
//   0 1 1 .
// Cells are 3072 / 4 = 768 pixels a side.
pixfmt::PixPicture contourFixture() {
    // Each string is one row and each character a palette index, with '.' marking an empty cell,
    // as in the diagram above.
    return pictureOf({"#E04040", "#40A0E0"}, {"001.", "011."});
}
// Cell side of the contour fixture, in page pixels.
constexpr int kS = 768;

// Expected lines are given in picture pixels at 768 per cell. In row 0, x = 768 lies between two
// colour-0 cells, so it is a same-colour edge; x = 1536 lies between colour 0 and colour 1, a
// border; x = 2304 faces the empty column, so it is outer. Every edge on the picture's boundary is
// outer as well.
TEST(ColouringContours, SortsEveryEdgeIntoOneOfThreeSets) {
    const ColouringContours contours = colouringContours(contourFixture().frames.front(), kS);
    EXPECT_THAT(contours.sameColour,
                UnorderedElementsAreArray({QLine(768, 0, 768, 768), QLine(0, 768, 768, 768),
                                           QLine(1536, 768, 1536, 1536), QLine(1536, 768, 2304, 768)}));
    EXPECT_THAT(contours.colourBorder,
                UnorderedElementsAreArray(
                    {QLine(1536, 0, 1536, 768), QLine(768, 768, 768, 1536), QLine(768, 768, 1536, 768)}));
    EXPECT_THAT(
        contours.outer,
        UnorderedElementsAreArray({QLine(0, 0, 0, 768), QLine(0, 0, 768, 0), QLine(768, 0, 1536, 0),
                                   QLine(1536, 0, 2304, 0), QLine(2304, 0, 2304, 768), QLine(0, 768, 0, 1536),
                                   QLine(2304, 768, 2304, 1536), QLine(0, 1536, 768, 1536),
                                   QLine(768, 1536, 1536, 1536), QLine(1536, 1536, 2304, 1536)}));
}

// Edges between two empty cells, or between an empty cell and the outside, draw nothing.
TEST(ColouringContours, EmptyCellsAddNothing) {
    const ColouringContours contours =
        colouringContours(pictureOf({"#000000"}, {"...", "..."}).frames.front(), 10);
    EXPECT_TRUE(contours.sameColour.empty());
    EXPECT_TRUE(contours.colourBorder.empty());
    EXPECT_TRUE(contours.outer.empty());
    // A lone cell is outlined on all four sides, once each.
    const ColouringContours lone =
        colouringContours(pictureOf({"#000000"}, {"...", ".0.", "..."}).frames.front(), 10);
    EXPECT_TRUE(lone.sameColour.empty());
    EXPECT_TRUE(lone.colourBorder.empty());
    EXPECT_THAT(lone.outer, UnorderedElementsAreArray({QLine(10, 10, 10, 20), QLine(10, 10, 20, 10),
                                                       QLine(20, 10, 20, 20), QLine(10, 20, 20, 20)}));
}

// At 6-pixel cells every width sits at its minimum. At 768 they come to 1.2 %, 6.5 % and 9 % of
// the cell.
TEST(ColouringContours, LineWidthsGrowWithTheCellButNotBelowTheirMinimum) {
    EXPECT_DOUBLE_EQ(sameColourLineWidth(6), 1);
    EXPECT_DOUBLE_EQ(colourBorderLineWidth(6), 2);
    EXPECT_DOUBLE_EQ(outerLineWidth(6), 2);
    EXPECT_DOUBLE_EQ(sameColourLineWidth(768), 9.216);
    EXPECT_DOUBLE_EQ(colourBorderLineWidth(768), 49.92);
    EXPECT_DOUBLE_EQ(outerLineWidth(768), 69.12);
}

// One place to probe on the printed page, and the stroke expected to cross it there.
struct EdgeProbe {
    const char* what;
    QPoint edge;  // a point on the edge, in picture coordinates
    bool horizontalScan;
    double width;  // expected stroke width, 0 for no line
};

// An empty page has no numbers, so all ink near an edge belongs to its contour. Each probe scans
// 161 pixels across the edge; the floor − 1 and ceil + 1 bounds allow for antialiased stroke ends.
TEST(PrintablePage, StrokesTheThreeContourSetsInTheirWidths) {
    const QImage page = drawPrintablePage(contourFixture(), PicturePrintMode::empty, false);
    const PrintableLayout layout(contourFixture(), PicturePrintMode::empty);
    // Equal here, so the top-edge probe's scan runs from the picture's top edge up to the page's
    // edge.
    ASSERT_EQ(layout.artworkLeft, kMargin);
    ASSERT_EQ(page.size(), QSize(layout.width, layout.height));
    const double same = 9.216;
    const double border = 49.92;
    const double outer = 69.12;
    // The outer stroke is centred on the picture's top edge. Its half above the edge is wider than
    // the margin, so the page edge cuts it off, and the whole margin plus the lower half is inked.
    const EdgeProbe probes[] = {
        {"vertical same-colour edge, row 0", {768, 384}, true, same},
        {"vertical colour border, row 0", {1536, 384}, true, border},
        {"vertical edge towards the empty cell, row 0", {2304, 384}, true, outer},
        {"vertical colour border, row 1", {768, 1152}, true, border},
        {"vertical same-colour edge, row 1", {1536, 1152}, true, same},
        {"right side of the empty column", {3072, 384}, true, 0},
        {"horizontal same-colour edge, column 0", {384, 768}, false, same},
        {"horizontal colour border, column 1", {1152, 768}, false, border},
        {"horizontal same-colour edge, column 2", {1920, 768}, false, same},
        {"between the two empty cells", {2688, 768}, false, 0},
        // Half of it lies above the picture, where the page's edge cuts it off after the margin.
        {"top of column 1", {1152, 0}, false, kMargin + outer / 2},
        {"bottom of column 2", {1920, 1536}, false, outer},
        {"bottom of the empty column", {2688, 1536}, false, 0},
    };
    for (const EdgeProbe& probe : probes) {
        const int dark =
            darkAcross(page, probe.edge + QPoint(layout.artworkLeft, kMargin), probe.horizontalScan);
        // A zero width means no ink anywhere within 80 pixels of the edge.
        if (probe.width == 0) {
            EXPECT_EQ(dark, 0) << probe.what;
        } else {
            EXPECT_GE(dark, std::floor(probe.width) - 1) << probe.what;
            EXPECT_LE(dark, std::ceil(probe.width) + 1) << probe.what;
        }
    }
    // Inside the cells of an empty colouring page: white paper only.
    for (const QPoint centre : {QPoint(384, 384), QPoint(1152, 384), QPoint(1920, 1152), QPoint(2688, 384)}) {
        // Squares of 600 pixels centred in the cells end 84 pixels from each edge, clear of even
        // half the 69.12-pixel outer stroke.
        const QPoint p = centre + QPoint(layout.artworkLeft, kMargin);
        EXPECT_EQ(darkIn(page, QRect(p - QPoint(300, 300), QSize(600, 600))), 0)
            << centre.x() << "," << centre.y();
    }
}

TEST(PrintablePage, NumberedPageWritesTheColourNumberCentredInEveryFilledCell) {
    const pixfmt::PixPicture picture = contourFixture();
    const QImage page = drawPrintablePage(picture, PicturePrintMode::numbered, false);
    const PrintableLayout layout(picture, PicturePrintMode::numbered);
    // The 60-pixel inset on each side keeps the widest half-stroke, about 35 pixels, out of the
    // counted area.
    auto cellInside = [&](int column, int row) {
        // The cell without a band along its edges, where the contours lie.
        return QRect(layout.artworkLeft + column * kS + 60, kMargin + row * kS + 60, kS - 120, kS - 120);
    };
    std::vector<int> inkOfCell;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRect inside = cellInside(column, row);
            const int ink = darkIn(page, inside);
            inkOfCell.push_back(ink);
            // Column 3 is empty in both rows, so it gets no number.
            if (column == 3) {
                EXPECT_EQ(ink, 0) << "empty cell " << column << "," << row;
                continue;
            }
            ASSERT_GT(ink, 1000) << "cell " << column << "," << row;
            // The number's ink sits in the middle of the cell and within 72 % of its width.
            const QRect bounds = inkBounds(page, inside);
            // Centred within 8 % of the cell on each axis.
            EXPECT_NEAR(bounds.center().x(), inside.center().x(), 0.08 * kS) << column << "," << row;
            EXPECT_NEAR(bounds.center().y(), inside.center().y(), 0.08 * kS) << column << "," << row;
            EXPECT_LT(bounds.width(), 0.72 * kS);
            EXPECT_GT(bounds.height(), 0.3 * kS);
        }
    }
    // "1" in cells of colour 0 and "2" in cells of colour 1: the same glyph has the same ink.
    EXPECT_EQ(inkOfCell[0], inkOfCell[1]);
    EXPECT_EQ(inkOfCell[0], inkOfCell[4]);
    EXPECT_EQ(inkOfCell[2], inkOfCell[5]);
    EXPECT_NE(inkOfCell[0], inkOfCell[2]);
}

// The ink of the number in the cell (column, row) of a numbered page, relative to the cell.
QRectF numberInk(const QImage& page, const PrintableLayout& layout, int column, int row) {
    // A 12 % inset on each side keeps contour strokes out. The result is given in fractions of the
    // cell, so pages with different cell sizes can be compared.
    const int s = layout.cellPixels;
    const int inset = static_cast<int>(0.12 * s);
    const QRect inside(layout.artworkLeft + column * s + inset, kMargin + row * s + inset, s - 2 * inset,
                       s - 2 * inset);
    const QRect ink = inkBounds(page, inside);
    const QPointF cell(layout.artworkLeft + column * s, kMargin + row * s);
    return {(ink.left() - cell.x()) / s, (ink.top() - cell.y()) / s, static_cast<double>(ink.width()) / s,
            static_cast<double>(ink.height()) / s};
}

// Small cells take their numbers from the 64-pixel atlas, large ones from tiles drawn at the
// printed size: both give the same number in the same place.
TEST(PrintablePage, NumbersHaveTheSameShapeInSmallAndLargeCells) {
    // 3072 / 40 truncates to 76-pixel cells and 3072 / 32 gives 96. At 72 % of the cell, 76 gives
    // about 55 pixels and 96 about 69, so the ASSERTs place the two pictures on either side of the
    // 64-pixel tile.
    const pixfmt::PixPicture small = filledPicture(40, 40, 3);  // 76-pixel cells: from the atlas
    const pixfmt::PixPicture large = filledPicture(32, 32, 3);  // 96-pixel cells: drawn at size
    const PrintableLayout smallLayout(small, PicturePrintMode::numbered);
    const PrintableLayout largeLayout(large, PicturePrintMode::numbered);
    ASSERT_LT(smallLayout.cellPixels * 0.72, 64);
    ASSERT_GT(largeLayout.cellPixels * 0.72, 64);
    const QImage smallPage = drawPrintablePage(small, PicturePrintMode::numbered, false);
    const QImage largePage = drawPrintablePage(large, PicturePrintMode::numbered, false);
    // Row 3 starts with colour 0 in both pictures, so the columns hold "1", "2" and "3".
    for (int column = 0; column < 3; ++column) {
        // Both rects are in cell fractions, so the 0.03 and 0.04 tolerances mean the same share of
        // the cell at either size.
        const QRectF a = numberInk(smallPage, smallLayout, column, 3);
        const QRectF b = numberInk(largePage, largeLayout, column, 3);
        EXPECT_NEAR(a.center().x(), b.center().x(), 0.03) << column;
        EXPECT_NEAR(a.center().y(), b.center().y(), 0.03) << column;
        EXPECT_NEAR(a.width(), b.width(), 0.04) << column;
        EXPECT_NEAR(a.height(), b.height(), 0.04) << column;
        // A digit of size 46 in a 64-pixel tile is 72 % × 33 / 64 of the cell high.
        EXPECT_NEAR(b.height(), 0.72 * 33 / 64, 0.03) << column;
    }
}

// A one-cell picture gives one cell spanning the whole 3072-pixel grid, with the number "1" in it.
TEST(PrintablePage, NumbersInLargeCellsHaveSharpEdges) {
    const pixfmt::PixPicture picture = pictureOf({"#3366CC"}, {"0"});
    const PrintableLayout layout(picture, PicturePrintMode::numbered);
    const QImage page = drawPrintablePage(picture, PicturePrintMode::numbered, false);
    const QRectF ink = numberInk(page, layout, 0, 0);
    ASSERT_GT(ink.height(), 0.3);
    // Across the stem of the "1", half way down: black inside, white outside, hardly any grey.
    const int y = static_cast<int>(kMargin + (ink.top() + ink.height() / 2) * layout.cellPixels);
    int grey = 0;
    int black = 0;
    // Trimming 400 pixels at each side keeps the scan away from the cell's contour strokes. With
    // sharp edges only the two sides of the stem may produce a few grey pixels, hence at most 6.
    for (int x = layout.artworkLeft + 400; x < layout.artworkLeft + layout.cellPixels - 400; ++x) {
        const int level = qGray(page.pixel(x, y));
        grey += level > 30 && level < 225 ? 1 : 0;
        black += level <= 30 ? 1 : 0;
    }
    EXPECT_GT(black, 100);
    EXPECT_LE(grey, 6);
}

TEST(PrintablePage, ColouredPageShowsTheFinishedArtworkWithoutContours) {
    const pixfmt::PixPicture picture = contourFixture();
    // The picture counts as finished, so colour mode is allowed to draw it.
    const QImage page = drawPrintablePage(picture, PicturePrintMode::colour, true);
    const int left = PrintableLayout(picture, PicturePrintMode::colour).artworkLeft;
    const QRgb first = picture.argbAt(0);
    const QRgb second = picture.argbAt(1);
    const QRgb white = 0xFFFFFFFF;
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    // Probes lie at the first and last pixel of cells on both sides of each boundary. Exact
    // colours there show that no contour or blending is drawn. Empty cells and the pixels just
    // outside the artwork must be opaque white.
    const Probe probes[] = {
        {{0, 0}, first},      {{767, 767}, first},   {{768, 0}, first},      {{1535, 0}, first},
        {{1536, 0}, second},  {{2303, 767}, second}, {{2304, 0}, white},     {{3071, 1535}, white},
        {{768, 768}, second}, {{767, 768}, first},   {{1535, 1535}, second}, {{-1, 0}, white},
        {{0, -1}, white},     {{0, 1536}, white},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(page.pixel(probe.at + QPoint(left, kMargin)), probe.colour)
            << probe.at.x() << "," << probe.at.y() << " " << std::hex
            << page.pixel(probe.at + QPoint(left, kMargin));
    }
}

// The same refusal shows up in two ways. The synchronous draw throws StateError, and the
// asynchronous render finishes with no bytes and the same message as its failure.
TEST(PrintablePage, ColouredPageOfAnUnfinishedPictureFails) {
    const pixfmt::PixPicture picture = contourFixture();
    const std::string message = "Finish the picture before printing the coloured artwork.";
    EXPECT_EQ(messageOf<StateError>([&] { drawPrintablePage(picture, PicturePrintMode::colour, false); }),
              message);
    const auto outcome = await(renderPrintablePicture(picture, PicturePrintMode::colour, false));
    ASSERT_TRUE(outcome->finished);
    EXPECT_FALSE(outcome->bytes);
    EXPECT_EQ(failureOf<StateError>(*outcome), message);
    // Colouring pages do not need a finished picture.
    EXPECT_FALSE(drawPrintablePage(picture, PicturePrintMode::numbered, false).isNull());
}

TEST(PrintablePage, IsEncodedAsAnOpaquePngOfTheLayoutSize) {
    const pixfmt::PixPicture picture = pictureOf({"#FF8800", "#0088FF", "#00AA00"}, {"012", "2.1"});
    for (const auto mode : {PicturePrintMode::empty, PicturePrintMode::numbered, PicturePrintMode::colour}) {
        // Passing finished = true lets the colour mode succeed too, so all three modes must
        // encode.
        const auto outcome = await(renderPrintablePicture(picture, mode, true));
        ASSERT_TRUE(outcome->finished);
        ASSERT_TRUE(outcome->bytes) << failureOf<Error>(*outcome);
        const QImage decoded = QImage::fromData(*outcome->bytes, "PNG");
        const PrintableLayout layout(picture, mode);
        EXPECT_EQ(decoded.size(), QSize(layout.width, layout.height));
        EXPECT_FALSE(decoded.hasAlphaChannel());
        // White paper around the guide, the colour swatch as drawn.
        EXPECT_EQ(decoded.pixel(decoded.width() - 1, decoded.height() - 1), 0xFFFFFFFFu);
        EXPECT_EQ(decoded.pixel(decoded.width() / 2, decoded.height() - 2), 0xFFFFFFFFu);
        // Centre of swatch 0: half a key cell in from the margin, and half a swatch below the top
        // of the key, which begins one margin below the grid.
        const QPoint swatch(static_cast<int>(kMargin + layout.keyCellWidth / 2),
                            kMargin * 2 + layout.gridHeight + layout.keySwatchPixels / 2);
        EXPECT_EQ(decoded.pixel(swatch), picture.argbAt(0));
    }
}

// The swatch of palette index i: its square on the page.
QRectF swatchOnPage(const PrintableLayout& layout, int i) {
    const double left = (i % layout.keyColumns) * layout.keyCellWidth +
                        (layout.keyCellWidth - layout.keySwatchPixels) / 2 + kMargin;
    const double top = kMargin + layout.gridHeight + kMargin + (i / layout.keyColumns) * layout.keyRowHeight;
    return {left, top, static_cast<double>(layout.keySwatchPixels),
            static_cast<double>(layout.keySwatchPixels)};
}

// toPoint rounds to the nearest pixel, so the probe lands inside a swatch even when its edges are
// fractional.
QPoint roundedCentre(const QRectF& r) {
    return r.center().toPoint();
}

TEST(ColourGuide, SixColoursMakeOneRow) {
    const pixfmt::PixPicture picture = filledPicture(12, 12, 6);
    const PrintableLayout layout(picture, PicturePrintMode::numbered);
    const QImage page = drawPrintablePage(picture, PicturePrintMode::numbered, false);
    ASSERT_EQ(layout.keyRows, 1);
    // Three margins (above the grid, between grid and guide, below the guide) plus the grid and
    // one key row.
    ASSERT_EQ(page.height(), kMargin * 3 + layout.gridHeight + layout.keyRowHeight);
    for (int i = 0; i < 6; ++i) {
        const QRectF swatch = swatchOnPage(layout, i);
        EXPECT_EQ(page.pixel(roundedCentre(swatch)), picture.argbAt(static_cast<std::size_t>(i))) << i;
        EXPECT_EQ(swatch.center().y(), swatchOnPage(layout, 0).center().y());
    }
    // Evenly spread over the content: the first and last swatch equally far from the margins.
    const QRectF first = swatchOnPage(layout, 0);
    const QRectF last = swatchOnPage(layout, 5);
    // Equal gaps to the left of the first swatch and to the right of the last, within a pixel,
    // show that the row is spread across contentWidth.
    EXPECT_NEAR(first.left() - kMargin, kMargin + layout.contentWidth - last.right(), 1);
}

TEST(ColourGuide, SevenColoursPutTheSeventhAtTheLeftOfASecondRow) {
    const pixfmt::PixPicture picture = filledPicture(12, 12, 7);
    const PrintableLayout layout(picture, PicturePrintMode::numbered);
    const QImage page = drawPrintablePage(picture, PicturePrintMode::numbered, false);
    ASSERT_EQ(layout.keyRows, 2);
    ASSERT_EQ(page.height(), kMargin * 3 + layout.gridHeight + 2 * layout.keyRowHeight);
    const QRectF seventh = swatchOnPage(layout, 6);
    EXPECT_EQ(seventh.left(), swatchOnPage(layout, 0).left());
    EXPECT_EQ(seventh.top(), swatchOnPage(layout, 0).top() + layout.keyRowHeight);
    EXPECT_EQ(page.pixel(roundedCentre(seventh)), picture.argbAt(6));
    // The rest of the second row is blank paper.
    for (int i = 7; i < 12; ++i) {
        const QRectF nothing = swatchOnPage(layout, i);
        EXPECT_EQ(darkIn(page, nothing.toAlignedRect().adjusted(-5, -5, 5, 5)), 0) << i;
        EXPECT_EQ(page.pixel(roundedCentre(nothing)), 0xFFFFFFFFu) << i;
    }
}

// Runs all three modes with finished = true, so colour mode draws. Every swatch needs a dark
// outline at its left and right edges at mid-height.
TEST(ColourGuide, SwatchesAreOutlinedAndLabelledUnlessThePageIsEmpty) {
    const pixfmt::PixPicture picture = filledPicture(12, 12, 7);
    for (const auto mode : {PicturePrintMode::empty, PicturePrintMode::numbered, PicturePrintMode::colour}) {
        const PrintableLayout layout(picture, mode);
        const QImage page = drawPrintablePage(picture, mode, true);
        for (int i = 0; i < 7; ++i) {
            const QRectF swatch = swatchOnPage(layout, i);
            const int midY = static_cast<int>(swatch.center().y());
            EXPECT_TRUE(isDark(page.pixel(static_cast<int>(swatch.left()), midY))) << i;
            EXPECT_TRUE(isDark(page.pixel(static_cast<int>(swatch.right()), midY))) << i;
            // Below the outline, in the label's line (up to the next row's swatches on an empty page).
            const int lineHeight =
                mode == PicturePrintMode::empty
                    ? layout.keyRowHeight - layout.keySwatchPixels - 8
                    : static_cast<int>(PrintableLayout::keyLabelGap + layout.keyFontSize * 1.3);
            const QRect labelLine(static_cast<int>(swatch.left()), static_cast<int>(swatch.bottom()) + 4,
                                  layout.keySwatchPixels, lineHeight);
            const int ink = darkIn(page, labelLine);
            if (mode == PicturePrintMode::empty) {
                EXPECT_EQ(ink, 0) << "label under swatch " << i;
                continue;
            }
            ASSERT_GT(ink, 50) << "label under swatch " << i;
            const QRect bounds = inkBounds(page, labelLine);
            // Centred by the advance width: the ink of a "1" leans left of it.
            EXPECT_NEAR(bounds.center().x(), swatch.center().x(), 0.1 * layout.keyFontSize) << i;
            // The label's ink must start at or below the label gap under the swatch.
            EXPECT_GE(bounds.top(), swatch.bottom() + PrintableLayout::keyLabelGap) << i;
            EXPECT_GT(bounds.height(), 0.5 * layout.keyFontSize) << i;
        }
    }
}

TEST(PrintablePage, AllEmptyPictureHasNoContoursOrNumbersButAGuide) {
    const pixfmt::PixPicture picture = pictureOf({"#336699", "#993366"}, {"....", "...."});
    const PrintableLayout layout(picture, PicturePrintMode::numbered);
    // All cells are empty, so no contours or numbers are drawn.
    const QImage page = drawPrintablePage(picture, PicturePrintMode::numbered, false);
    // Everything above the guide's outlines is blank paper.
    EXPECT_EQ(darkIn(page, QRect(0, 0, page.width(), kMargin * 2 + layout.gridHeight - 4)), 0);
    EXPECT_EQ(page.pixel(roundedCentre(swatchOnPage(layout, 1))), picture.argbAt(1));
}

TEST(BlackGlyphs, HoldsTheNumbersOneToThirtySixCentredInTheirTiles) {
    // The atlas is a 6 × 6 grid of 64-pixel tiles, 384 = 6 × 64. Tile k holds the number k + 1, in
    // column k % 6 and row k / 6.
    const QImage atlas = blackGlyphs();
    ASSERT_EQ(atlas.size(), QSize(384, 384));
    // printFont resolved on the atlas image must give the bundled family, or the digit sizes below
    // would not hold.
    EXPECT_EQ(QFontInfo(printFont(46, atlas)).family(), QString(kPrintFontFamily));
    for (int k = 0; k < 36; ++k) {
        const QRect tile((k % 6) * 64, (k / 6) * 64, 64, 64);
        QRect ink;
        bool onlyBlack = true;
        for (int y = tile.top(); y <= tile.bottom(); ++y) {
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QRgb pixel = atlas.pixel(x, y);
                // Pixels are either fully transparent or pure black, with only alpha varying.
                // Pixels above half alpha count as the digit's ink.
                if (qAlpha(pixel) == 0) continue;
                onlyBlack = onlyBlack && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
                if (qAlpha(pixel) > 128) ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << k + 1;
        EXPECT_TRUE(onlyBlack) << k + 1;
        EXPECT_NEAR(ink.center().x(), tile.center().x(), 3) << k + 1;
        // The vertical tolerance is twice the horizontal one.
        EXPECT_NEAR(ink.center().y(), tile.center().y(), 6) << k + 1;
        // Digits of size 46 stand about 33 pixels tall, those of size 38 about 27.
        EXPECT_NEAR(ink.height(), k < 9 ? 33 : 27, 3) << k + 1;
        EXPECT_LE(ink.width(), 60) << k + 1;
    }
}

}  // namespace
}  // namespace tinterra::testing

/*
 * Checks the pixel geometry PrintableLayout derives for a picture and print mode: cell size, grid
 * and content widths, where the artwork starts, the colour key's columns, rows, cell width,
 * swatch, font and row height, and the page size. A table of worked pages is compared field by
 * field through a value-parameterised suite. Property tests then run across many sizes and colour
 * counts: the empty mode's shorter key rows, the six-column limit of the key, and a whole label
 * height that must not be rounded up. Pictures without a usable shape must throw ArgumentError
 * with one fixed message.
 */
#include "app/printable_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "picture_fixture.h"
#include "platform/errors.h"

namespace tinterra::testing {
namespace {

// One expected page, with its fields in the order the test compares them; the first four describe
// the picture and mode, the rest the layout it must produce.
struct LayoutCase {
    const char* name;
    int width;
    int height;
    int colours;
    PicturePrintMode mode;
    int cellPixels;
    int gridWidth;
    int gridHeight;
    int contentWidth;
    int artworkLeft;
    int keyColumns;
    int keyRows;
    double keyCellWidth;
    int keySwatchPixels;
    double keyFontSize;
    int keyRowHeight;
    int pageWidth;
    int pageHeight;
};

// Lets GoogleTest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintableLayoutValues : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintableLayoutValues, MatchTheWorkedPage) {
    const LayoutCase& c = GetParam();
    const PrintableLayout layout(filledPicture(c.width, c.height, c.colours), c.mode);
    EXPECT_EQ(layout.cellPixels, c.cellPixels);
    EXPECT_EQ(layout.gridWidth, c.gridWidth);
    EXPECT_EQ(layout.gridHeight, c.gridHeight);
    EXPECT_EQ(layout.contentWidth, c.contentWidth);
    EXPECT_EQ(layout.artworkLeft, c.artworkLeft);
    EXPECT_EQ(layout.keyColumns, c.keyColumns);
    EXPECT_EQ(layout.keyRows, c.keyRows);
    EXPECT_DOUBLE_EQ(layout.keyCellWidth, c.keyCellWidth);
    EXPECT_EQ(layout.keySwatchPixels, c.keySwatchPixels);
    EXPECT_DOUBLE_EQ(layout.keyFontSize, c.keyFontSize);
    EXPECT_EQ(layout.keyRowHeight, c.keyRowHeight);
    EXPECT_EQ(layout.width, c.pageWidth);
    EXPECT_EQ(layout.height, c.pageHeight);
}

using M = PicturePrintMode;
// Worked case "Square32Numbered": 3072 / 32 gives 96-pixel cells, 8 colours in 6 key columns need
// 2 rows, each key cell is 3072 / 6 = 512 wide, and the page is 3072 plus 24 on each side, 3120.
// The empty version of the same picture is 4204 − 3912 = 292 shorter, which is 2 rows × (530 −
// 384).
INSTANTIATE_TEST_SUITE_P(
    Pages, PrintableLayoutValues,
    ::testing::Values(LayoutCase{"Square32Numbered", 32, 32, 8, M::numbered, 96, 3072, 3072, 3072, 24, 6, 2,
                                 512, 348, 102.4, 530, 3120, 4204},
                      LayoutCase{"Square32Empty", 32, 32, 8, M::empty, 96, 3072, 3072, 3072, 24, 6, 2, 512,
                                 348, 102.4, 384, 3120, 3912},
                      LayoutCase{"Tall20x40Colour", 20, 40, 3, M::colour, 76, 1520, 3040, 2280, 404, 3, 1,
                                 760, 368, 138.24, 596, 2328, 3708},
                      LayoutCase{"OneCellNumbered", 1, 1, 1, M::numbered, 3072, 3072, 3072, 3072, 24, 1, 1,
                                 3072, 368, 138.24, 596, 3120, 3740},
                      LayoutCase{"Largest36Colours", 512, 512, 36, M::numbered, 6, 3072, 3072, 3072, 24, 6, 6,
                                 512, 348, 102.4, 530, 3120, 6324},
                      // 3072 / 7 = 438: the grid does not fill the 3072 pixels, nor does the key.
                      LayoutCase{"Seven7Colours", 7, 7, 7, M::numbered, 438, 3066, 3066, 3066, 24, 6, 2, 511,
                                 347, 102.2, 528, 3114, 4194},
                      // 0.75 × 3 × 1024 = 2304 wide for a picture only 1024 wide.
                      LayoutCase{"NarrowTall", 1, 3, 2, M::empty, 1024, 1024, 3072, 2304, 664, 2, 1, 1152,
                                 368, 138.24, 404, 2352, 3548}),
    caseName<LayoutCase>);

TEST(PrintableLayout, EmptyPagesHaveShorterKeyRowsByTheLabel) {
    for (const int colours : {1, 5, 6, 7, 13, 36}) {
        for (const int side : {1, 7, 20, 97, 512}) {
            // Doubling the height, while that stays within 512, also tries tall pictures; wider
            // sides stay square.
            const auto picture = filledPicture(side, side * 2 > 512 ? side : side * 2, colours);
            const PrintableLayout empty(picture, PicturePrintMode::empty);
            const PrintableLayout numbered(picture, PicturePrintMode::numbered);
            const PrintableLayout colour(picture, PicturePrintMode::colour);
            // The label line a numbered row adds below its swatch. Empty rows hold only swatch
            // plus 36. Numbered rows round the sum up, but 1e-9 is taken off first so a sum that
            // is whole in exact arithmetic is not pushed to the next pixel by floating error.
            // Colour rows match numbered ones, and the page height differs only by the key rows
            // times that difference.
            const double label = numbered.keyFontSize * 1.3 + 12;
            EXPECT_EQ(empty.keyRowHeight, empty.keySwatchPixels + 36);
            EXPECT_EQ(numbered.keyRowHeight,
                      static_cast<int>(std::ceil(numbered.keySwatchPixels + label + 36 - 1e-9)))
                << side << " " << colours;
            EXPECT_EQ(colour.keyRowHeight, numbered.keyRowHeight);
            EXPECT_EQ(numbered.height - empty.height,
                      numbered.keyRows * (numbered.keyRowHeight - empty.keyRowHeight));
        }
    }
}

// 125 cells of 24 pixels: key cells of exactly 500, font 100, label 1.3 × 100 = 130. In doubles
// 100 × 1.3 lies a hair above 130, which must not round the row up to 519.
TEST(PrintableLayout, WholeLabelHeightsAreNotRoundedUp) {
    const PrintableLayout layout(filledPicture(125, 125, 6), PicturePrintMode::numbered);
    EXPECT_EQ(layout.contentWidth, 3000);
    EXPECT_DOUBLE_EQ(layout.keyCellWidth, 500);
    EXPECT_EQ(layout.keySwatchPixels, 340);
    EXPECT_DOUBLE_EQ(layout.keyFontSize, 100);
    // 340 + 130 + 12 + 36 = 518, where a stray fraction above 130 would have made it 519.
    EXPECT_EQ(layout.keyRowHeight, 340 + 130 + 12 + 36);
}

struct GuideShape {
    int colours;
    int columns;
    int rows;
};

// The key uses at most six columns and as many rows as that needs: 7 colours give 6 × 2, 13 give 6
// × 3 and 36 give 6 × 6.
TEST(PrintableLayout, GuideHasAtMostSixColumns) {
    for (const GuideShape shape :
         {GuideShape{1, 1, 1}, GuideShape{5, 5, 1}, GuideShape{6, 6, 1}, GuideShape{7, 6, 2},
          GuideShape{12, 6, 2}, GuideShape{13, 6, 3}, GuideShape{36, 6, 6}}) {
        const PrintableLayout layout(filledPicture(4, 4, shape.colours), PicturePrintMode::numbered);
        EXPECT_EQ(layout.keyColumns, shape.columns) << shape.colours;
        EXPECT_EQ(layout.keyRows, shape.rows) << shape.colours;
    }
}

// A picture with no palette and one 513 cells wide are both rejected, with the same message.
TEST(PrintableLayout, RefusesAPictureWithoutAUsableShape) {
    pixfmt::PixPicture noPalette = filledPicture(2, 2, 1);
    noPalette.palette.clear();
    EXPECT_EQ(messageOf<ArgumentError>([&] { PrintableLayout(noPalette, PicturePrintMode::empty); }),
              "Invalid picture or frame");
    EXPECT_EQ(
        messageOf<ArgumentError>([&] { PrintableLayout(filledPicture(513, 2, 1), PicturePrintMode::empty); }),
        "Invalid picture or frame");
}

}  // namespace
}  // namespace tinterra::testing

/*
 * Tests GridModel, the data for drawing the grid: the grey shown for each palette colour, the
 * number colour drawn on that grey, the cell-centre points per colour and the grid line segments.
 * Colours come from the picture's palette and points from its cells in row-major order.
 */
#include "game/grid_model.h"

#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace tinterra::test {
namespace {

TEST(GridModel, GreysKeepTheLightnessWithABlueTint) {
    struct Case {
        QColor colour;
        int level;
        int blue;
    };
    // Black: a = 0, v = 0.3 x 255 = 76.5; white: v = 0.92 x 255 = 234.6.
    const Case cases[] = {{QColor(0, 0, 0), 77, 81}, {QColor(255, 255, 255), 235, 239}};
    for (const Case& test : cases) {
        const QColor grey = GridModel::greyFor(test.colour);
        EXPECT_EQ(grey.red(), test.level);
        EXPECT_EQ(grey.green(), test.level);
        EXPECT_EQ(grey.blue(), test.blue);
        EXPECT_EQ(grey.alpha(), 255);
    }
    // Pure green (luminance 0.7152) is lighter than pure red (0.2126).
    EXPECT_GT(GridModel::greyFor(QColor(0, 255, 0)).red(), GridModel::greyFor(QColor(255, 0, 0)).red());
}

TEST(GridModel, BuildsColoursNumbersPointsAndLinesFromThePicture) {
    PaintFixture f;
    // A copy, so its palette can be replaced before the controller is built.
    auto picture = std::make_shared<pixfmt::PixPicture>(*pictureFromRows({"01", "1."}, 2));
    picture->palette = {"#000000", "#FFFFFF"};
    PaintController& c = f.make(picture);
    const GridModel model(*picture, c);
    EXPECT_EQ(model.width, 2);
    EXPECT_EQ(model.height, 2);
    EXPECT_EQ(model.colours[1], QColor(255, 255, 255));
    // A dark grey gets a white number, a light one a dark violet number.
    EXPECT_EQ(model.numberColours[0], QColor(255, 255, 255, 217));
    EXPECT_EQ(model.numberColours[1], QColor(22, 16, 31, 204));
    // Centres (x + 0.5, y + 0.5) of the colour-1 cells 1 at (1, 0) and 2 at (0, 1), two floats per
    // cell in cell order.
    EXPECT_EQ(model.targetPoints[1], (std::vector<float>{1.5f, 0.5f, 0.5f, 1.5f}));
    EXPECT_EQ(model.gridLines, GridModel::buildGridLines(2, 2));
}

TEST(GridModel, GridLinesAreVerticalThenHorizontal) {
    // Each segment is four floats x0 y0 x1 y1. The w + 1 vertical lines come first, then the h + 1
    // horizontal ones, so 2 × 1 gives 5 segments and 20 floats.
    const std::vector<float> lines = GridModel::buildGridLines(2, 1);
    EXPECT_EQ(lines, (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1,  // x = 0, 1, 2
                                         0, 0, 2, 0, 0, 1, 2, 1}));           // y = 0, 1
}

}  // namespace
}  // namespace tinterra::test

/*
 * Tests the grid painter pixel by pixel on GridScene images. It covers which cell each pixel
 * shows, white empty cells, and numbers and grid lines fading in with the zoom. It also covers
 * wrong-paint tints, the lifetimes of cell effects, the finder outline, repaint requests and
 * drawing at device pixel ratios. Most pictures are padded to 40 x 20 and drawn with solid number
 * sprites, so expected colours can be worked out with blended() from the model's greys and number
 * colours.
 */
#include <gtest/gtest.h>

#include "canvas/cell_effects.h"
#include "game/smoothstep.h"
#include "grid_scene.h"

namespace tinterra::test {
namespace {

// The model's greys are indexed by palette colour.
QRgb greyOf(const GridScene& scene, int colour) {
    return scene.model.greys[static_cast<std::size_t>(colour)].rgb();
}

// Every pixel of the numbers' box (0.09 to 0.91 of the cell) against the cell's grey.
bool cellShowsOnly(const QImage& image, const GridScene& scene, int column, int row, QRgb colour) {
    // Only pixels strictly inside the cell are checked, leaving out its first row and column where
    // grid lines fall. The check stops at the first pixel that differs.
    const QPoint from = scene.pixelOf(column, row);
    const QPoint to = scene.pixelOf(column + 1, row + 1);
    for (int y = from.y() + 1; y < to.y(); ++y)
        for (int x = from.x() + 1; x < to.x(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

TEST(GridPainter, EveryPixelShowsTheCellThatHoldsItsCentre) {
    // A fractional cell size and offset: squares are cut on pixel centres, like aliased fills.
    std::vector<std::string> rows;
    for (int row = 0; row < 20; ++row) {
        std::string line;
        // The "01." pattern repeats along diagonals, so each cell differs from the cells to its
        // right and below; row 0, column 2 is empty.
        for (int column = 0; column < 40; ++column) line += "01."[(row + column) % 3];
        rows.push_back(line);
    }
    for (const double scale : {3.37, 4.3, 9.13}) {
        GridScene scene(rows, 2, scale, QPointF(-17.3, 5.6));
        scene.painter.setNumbers(false);
        const QImage image = scene.frame();
        // Line strength rises from 0 at 6 pixels per cell to 0.22 at 13. For a clamped smoothstep
        // that is 0 at scales 3.37 and 4.3, so only 9.13 has lines to skip.
        const double lines = 0.22 * smoothstep(6, 13, scale);
        int checked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Each pixel's centre is mapped back to cell coordinates and floored, so the
                // expected cell is the one holding that centre.
                const QPointF cell = scene.view.toCell(QPointF(x + 0.5, y + 0.5));
                const int column = static_cast<int>(std::floor(cell.x()));
                const int row = static_cast<int>(std::floor(cell.y()));
                const bool inGrid = column >= 0 && column < 40 && row >= 0 && row < 20;
                // Grid lines darken the first pixel column and row of each cell.
                if (inGrid && lines > 0.01 &&
                    (scene.pixelOf(column, row).x() == x || scene.pixelOf(column, row).y() == y))
                    continue;
                const char colour =
                    inGrid ? rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : 0;
                // Outside the grid the background shows, empty cells are white and painted-over
                // cells are not involved, so every other cell shows its colour's grey.
                const QRgb expected = !inGrid         ? background
                                      : colour == '.' ? qRgb(255, 255, 255)
                                                      : greyOf(scene, colour - '0');
                ASSERT_EQ(hex(image.pixel(x, y)), hex(expected))
                    << "scale " << scale << " at " << x << "," << y;
                ++checked;
            }
        }
        // The viewport has 24000 pixels; more than 10000 must have been checked at each scale.
        EXPECT_GT(checked, 10000);
    }
}

TEST(GridPainter, EmptyCellsAreWhiteAndGetNoNumber) {
    GridScene scene(padded({"0.1"}), 2, 20);
    const QImage image = scene.frame();
    EXPECT_TRUE(cellShowsOnly(image, scene, 1, 0, qRgb(255, 255, 255)));
    EXPECT_FALSE(cellShowsOnly(image, scene, 0, 0, greyOf(scene, 0)));  // its neighbours have numbers
    EXPECT_FALSE(cellShowsOnly(image, scene, 2, 0, greyOf(scene, 1)));
}

TEST(GridPainter, NumbersFadeInWithTheZoom) {
    // Colour 0 (red) has a dark grey and a white number at 217/255; colour 1 (green) a light grey
    // and a dark number at 0.8.
    struct Case {
        double scale;
        bool numbers;
        double fade;
    };
    // The numbers are hidden at 8.5 pixels per cell, fully shown from 15, and half faded at 11.75,
    // midway between. At 30 with numbers switched off they are hidden.
    const Case cases[] = {{8.5, true, 0}, {11.75, true, 0.5}, {15, true, 1}, {30, true, 1}, {30, false, 0}};
    for (const Case& test : cases) {
        GridScene scene(padded({"01"}), 2, test.scale);
        scene.painter.setNumbers(test.numbers);
        const QImage image = scene.frame();
        for (int colour = 0; colour < 2; ++colour) {
            const QColor number = scene.model.numberColours[static_cast<std::size_t>(colour)];
            // The centre pixel should show the cell's grey under the number colour at its alpha
            // times the fade, rounded.
            const QRgb expected = blended(greyOf(scene, colour), number,
                                          static_cast<int>(std::lround(number.alpha() * test.fade)));
            const QRgb shown = image.pixel(scene.centreOf(colour, 0));
            EXPECT_TRUE(near(shown, expected)) << "scale " << test.scale << " colour " << colour << ": "
                                               << hex(shown) << " instead of " << hex(expected);
        }
    }
}

TEST(GridPainter, RealNumbersShowOnUnpaintedCellsOnly) {
    GridScene scene(padded({"00"}), 1, 30);
    scene.painter.setSprites(realSprites());
    scene.ctrl.strokeStart(1, 0);
    scene.advanceMs(1000);
    const QImage image = scene.frame();
    EXPECT_FALSE(cellShowsOnly(image, scene, 0, 0, greyOf(scene, 0)));
    // A painted cell shows its full colour with no number over it.
    EXPECT_TRUE(cellShowsOnly(image, scene, 1, 0, scene.model.colours[0].rgb()));
}

TEST(GridPainter, AWrongCellShowsGreyNumberAndTintUntilErased) {
    // Above 8.5 pixels per cell the tint lies over the number; below it there is no number.
    for (const double scale : {4.0, 20.0}) {
        GridScene scene(padded({"01"}), 2, scale);
        scene.ctrl.strokeStart(1, 0);  // colour 0 on a cell of colour 1
        scene.advanceMs(wrongPaintFxMs + 1);
        const QColor wrongColour = scene.model.colours[0];
        const QColor number = scene.model.numberColours[1];
        // Below 8.5 pixels per cell there is no number under the tint, so its alpha counts as 0.
        const int numberAlpha = scale > 8.5 ? number.alpha() : 0;
        const QRgb grey = greyOf(scene, 1);
        const QPoint beside = scene.pixelOf(1, 0, QPoint(1, 1));  // off the number and the lines
        const QPoint centre = scene.centreOf(1, 0);

        QImage image = scene.frame();
        // The wrong colour lies over the grey at alpha 107, both off the number and, at 20 px
        // cells, over the number itself.
        EXPECT_TRUE(near(image.pixel(beside), blended(grey, wrongColour, 107)))
            << scale << " " << hex(image.pixel(beside));
        EXPECT_TRUE(near(image.pixel(centre), blended(blended(grey, number, numberAlpha), wrongColour, 107)))
            << scale << " " << hex(image.pixel(centre));

        scene.ctrl.setTool(Tool::eraser);
        scene.ctrl.strokeStart(1, 0);
        // After erasing, the tint is gone: plain grey beside the number and grey under the number
        // at the centre.
        image = scene.frame();
        EXPECT_EQ(hex(image.pixel(beside)), hex(grey)) << scale;
        EXPECT_TRUE(near(image.pixel(centre), blended(grey, number, numberAlpha))) << scale;
    }
}

TEST(GridPainter, GridLinesFadeInBetweenSixAndThirteenPixelsPerCell) {
    struct Case {
        double scale;
        double alpha;
    };
    // Scales 5 and 6 have no line, 9.5 is midway at 0.11, and from 13 on the strength stays at
    // 0.22, which is 56 of 255 after rounding (56.1).
    const Case cases[] = {{5, 0}, {6, 0}, {9.5, 0.11}, {13, 0.22}, {40, 0.22}};
    for (const Case& test : cases) {
        GridScene scene(padded({"..."}), 1, test.scale);
        const QImage image = scene.frame();
        // The line is checked on the left edge pixel of column 2, at the height of the cell
        // centres; the pixel right of it must be plain white.
        const QPoint line(scene.pixelOf(2, 0).x(), scene.centreOf(1, 0).y());
        const QRgb expected =
            blended(qRgb(255, 255, 255), Qt::black, static_cast<int>(std::lround(test.alpha * 255)));
        EXPECT_EQ(hex(image.pixel(line)), hex(expected)) << "scale " << test.scale;
        EXPECT_EQ(hex(image.pixel(line + QPoint(1, 0))), "#ffffff") << "scale " << test.scale;
    }
}

TEST(GridPainter, GridLinesRunAlongTheFarEdgesToo) {
    // With 20-pixel cells the grid spans 800 x 400 pixels. This offset puts its far corner at
    // (195, 110), inside the 200 x 120 viewport.
    GridScene scene(padded({"0"}), 1, 20, QPointF(-605, -290));  // the last column and row in view
    const QImage image = scene.frame();
    const QPoint farCorner = scene.pixelOf(40, 20);
    const QRgb line = blended(qRgb(255, 255, 255), Qt::black, 56);
    // Five pixels along the far edges, past the last cells, the line is drawn over the background,
    // while inside the last cell it lies over white.
    EXPECT_EQ(hex(image.pixel(farCorner.x(), farCorner.y() - 5)), hex(blended(background, Qt::black, 56)));
    EXPECT_EQ(hex(image.pixel(farCorner.x() - 5, farCorner.y())), hex(blended(background, Qt::black, 56)));
    EXPECT_EQ(hex(image.pixel(farCorner.x() - 5, farCorner.y() - 20)), hex(line));
}

TEST(GridPainter, CellEffectsLastTheirLifetimeToTheMillisecond) {
    struct Case {
        const char* name;
        int selected;
        std::int64_t lifetime;
    };
    // Selecting colour 0 on a cell of colour 0 is a correct paint and gives a pop; selecting
    // colour 1 is wrong and gives a shake.
    const Case cases[] = {{"pop", 0, correctPaintFxMs}, {"shake", 1, wrongPaintFxMs}};
    for (const Case& test : cases) {
        GridScene scene(padded({"0", "0"}), 2, 20);
        scene.ctrl.select(test.selected);
        scene.ctrl.strokeStart(0, 0);
        // At exactly its lifetime the effect is still listed; one millisecond later the frame has
        // dropped it.
        scene.advanceMs(test.lifetime);
        scene.frame();
        EXPECT_EQ(scene.ctrl.recentFx().size(), 1u) << test.name;
        scene.advanceMs(1);
        scene.frame();
        EXPECT_TRUE(scene.ctrl.recentFx().empty()) << test.name;
    }
}

TEST(GridPainter, APopGrowsOverItsNeighboursThenSettles) {
    GridScene scene(padded({"0", "0"}), 1, 20);
    scene.ctrl.strokeStart(0, 0);
    // Ten pixels across and one pixel below the top edge of the cell under the popped one.
    const QPoint below = scene.pixelOf(0, 1, QPoint(10, 1));  // just inside the cell below
    const QRgb grey = greyOf(scene, 0);
    scene.advanceMs(50);  // the square is about 1.3 cells wide now
    QImage image = scene.frame();
    EXPECT_NE(hex(image.pixel(below)), hex(grey));
    // Once the lifetime has passed, the square is back inside its own cell and the pixel below
    // shows plain grey.
    scene.advanceMs(correctPaintFxMs);
    image = scene.frame();
    EXPECT_EQ(hex(image.pixel(below)), hex(grey));
}

TEST(GridPainter, TheFinderGoesAwaySixSecondsAfterFindNext) {
    GridScene scene(padded({"00"}), 1, 20);
    scene.painter.setNumbers(false);
    // From the point (1.5, 0.5) the finder picks cell index 1, which is column 1 of row 0.
    ASSERT_EQ(scene.ctrl.findNext(1.5, 0.5), 1);
    const QPoint outline = scene.pixelOf(1, 0, QPoint(10, 0));  // on the top edge of the cell
    QImage image = scene.frame();
    EXPECT_EQ(hex(image.pixel(outline)), "#ffffff");
    // At 6000 ms the outline still shows; at 6001 ms the finder is cleared and the pixel shows a
    // grid line, black at alpha 56 over the grey.
    scene.advanceMs(6000);
    image = scene.frame();
    EXPECT_EQ(hex(image.pixel(outline)), "#ffffff");
    EXPECT_TRUE(scene.ctrl.finderCell());
    scene.advanceMs(1);
    image = scene.frame();
    EXPECT_FALSE(scene.ctrl.finderCell());
    EXPECT_EQ(hex(image.pixel(outline)), hex(blended(greyOf(scene, 0), Qt::black, 56)));  // a grid line
}

// White on a light grey cell would not show: a dark halo runs along the outside of the square.
TEST(GridPainter, TheFinderShowsOnLightCells) {
    GridScene scene(padded({"000", "000", "000"}), 1, 20);
    scene.painter.setNumbers(false);
    // Index width + 1 is column 1 of row 1, the middle of the 3 x 3 block.
    ASSERT_EQ(scene.ctrl.findNext(1.5, 1.5), scene.ctrl.width() + 1);  // the middle one, among light cells
    const QImage image = scene.frame();
    const QPoint edge = scene.pixelOf(1, 1, QPoint(10, 0));
    EXPECT_EQ(hex(image.pixel(edge)), "#ffffff");
    const int grey = qGray(greyOf(scene, 0));
    int darkest = 255;
    // The darkest pixel within 4 pixels above and below the white edge must be over 60 grey levels
    // darker than the cell.
    for (int y = edge.y() - 4; y <= edge.y() + 4; ++y)
        darkest = std::min(darkest, qGray(image.pixel(edge.x(), y)));
    EXPECT_LT(darkest, grey - 60) << "no dark edge beside the white";
}

TEST(GridPainter, AsksForRepaintsWhenTheGameOrTheViewChanges) {
    GridScene scene(padded({"00"}), 1, 20);
    int repaints = 0;
    QObject::connect(&scene.painter, &GridPainter::repaintNeeded, [&] { ++repaints; });
    scene.ctrl.strokeStart(0, 0);
    // Each change, whether a stroke, a view fit or a painter setting, asks for exactly one
    // repaint.
    EXPECT_EQ(repaints, 1);
    scene.view.fit();
    EXPECT_EQ(repaints, 2);
    scene.painter.setNumbers(false);
    EXPECT_EQ(repaints, 3);
}

TEST(GridPainter, DrawsAtTheScreensPixelRatio) {
    GridScene scene(padded({"0.", ".1"}), 2, 10);
    scene.painter.setNumbers(false);
    // At ratio 2 the image is 400 x 240 device pixels and 10-pixel cells cover 20 device pixels
    // each.
    const QImage image = scene.frame(2);
    const QPoint corner = scene.pixelOf(1, 1) * 2;
    // Offsets 2 and 17 from the corner of cell (1, 1) fall inside that cell, and offset 22 falls
    // in empty cell (2, 2).
    EXPECT_EQ(hex(image.pixel(corner + QPoint(2, 2))), hex(greyOf(scene, 1)));
    EXPECT_EQ(hex(image.pixel(corner + QPoint(17, 17))), hex(greyOf(scene, 1)));
    EXPECT_EQ(hex(image.pixel(corner + QPoint(22, 22))), "#ffffff");
}

// A grid line is one logical pixel wide on any screen: as many device pixels as the ratio, rounded.
TEST(GridPainter, GridLinesAreOneLogicalPixelWide) {
    struct Case {
        qreal ratio;
        int width;
    };
    // Ratio 1.5 rounds to a 2-pixel line.
    const Case cases[] = {{1, 1}, {1.5, 2}, {2, 2}, {3, 3}};
    for (const Case& test : cases) {
        GridScene scene(padded({"..."}), 1, 20);
        const QImage image = scene.frame(test.ratio);
        const QRgb line = blended(qRgb(255, 255, 255), Qt::black, 56);
        // The line's first device column is column 2's left edge scaled by the ratio and snapped
        // to the first pixel whose centre lies at or past it.
        const int x = static_cast<int>(std::ceil(scene.view.toScreen(QPointF(2, 0)).x() * test.ratio - 0.5));
        const int y = static_cast<int>(scene.view.toScreen(QPointF(1.5, 0.5)).y() * test.ratio);
        for (int offset = 0; offset < test.width; ++offset)
            EXPECT_EQ(hex(image.pixel(x + offset, y)), hex(line))
                << "ratio " << test.ratio << ", +" << offset;
        EXPECT_EQ(hex(image.pixel(x + test.width, y)), "#ffffff") << "ratio " << test.ratio;
        EXPECT_EQ(hex(image.pixel(x - 1, y)), "#ffffff") << "ratio " << test.ratio;
    }
}

}  // namespace
}  // namespace tinterra::test

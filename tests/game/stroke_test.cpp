/*
 * Checks traverseSegment, which reports each grid cell a segment crosses in order from its start
 * point, clipped to the grid. It also checks how PaintController strokes use it. Strokes paint
 * only cells of the colour the stroke started with. They skip non-finite input without touching
 * notifications or the counters. They stay silent when nothing changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "game/grid_traversal.h"
#include "paint_fixture.h"

namespace tinterra::test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Collects the visited (column, row) pairs in visiting order on a 5 x 4 grid by default.
Cells walk(double x0, double y0, double x1, double y1, int width = 5, int height = 4) {
    Cells cells;
    traverseSegment(x0, y0, x1, y1, width, height,
                    [&](int column, int row) { cells.emplace_back(column, row); });
    return cells;
}

TEST(GridTraversal, VisitsTheCellsASegmentCrosses) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        Cells cells;
    };
    // The right and bottom edges are exclusive: x = 5 on a width of 5, or y = 4 on a height of 4,
    // is outside. A segment through an exact corner steps diagonally without visiting either side
    // cell.
    const Case cases[] = {
        {"one cell", 1.2, 1.2, 1.8, 1.7, {{1, 1}}},
        {"a point", 2.5, 2.5, 2.5, 2.5, {{2, 2}}},
        {"horizontal", 0.5, 1.5, 3.5, 1.5, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"vertical upwards", 4.5, 3.5, 4.5, 0.2, {{4, 3}, {4, 2}, {4, 1}, {4, 0}}},
        {"diagonal through exact corners", 0.5, 0.5, 3.5, 3.5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"diagonal backwards through corners", 3.5, 2.5, 1.5, 0.5, {{3, 2}, {2, 1}, {1, 0}}},
        {"shallow slope", 0.5, 0.5, 4.5, 1.5, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {"starts outside on the left", -3, 0.5, 1.5, 0.5, {{0, 0}, {1, 0}}},
        {"ends beyond the right edge", 3.5, 0.5, 9, 0.5, {{3, 0}, {4, 0}}},
        {"crosses the whole grid", -1, 2.5, 7, 2.5, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"wholly outside", -2, -2, -1, -0.5, {}},
        {"vertical outside", 5.5, 0, 5.5, 3, {}},
        {"horizontal below the grid", 0, 4, 3, 4, {}},
        {"ends exactly on the far edge", 3.5, 0.5, 5, 0.5, {{3, 0}, {4, 0}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(walk(test.x0, test.y0, test.x1, test.y1), test.cells) << test.name;
}

TEST(GridTraversal, NeverVisitsMoreThanWidthPlusHeightPlusOneCells) {
    // The segment runs slightly off the 50 x 50 diagonal, so it cannot pass only through exact
    // corners. It crosses the whole grid, so it must visit more than 50 cells and at most 50 + 50
    // + 1.
    const Cells cells = walk(-100, -99.7, 200, 201.3, 50, 50);
    EXPECT_LE(cells.size(), 101u);
    EXPECT_GT(cells.size(), 50u);
    for (const auto& [column, row] : cells) {
        EXPECT_TRUE(column >= 0 && column < 50 && row >= 0 && row < 50);
    }
}

TEST(Stroke, ADraggedBrushPaintsOnlyCellsOfTheStrokeColour) {
    PaintFixture f;
    // Colour 0 sits at columns 0, 2 and 4 of the first row. The stroke starts on cell 0 with
    // colour 0 selected.
    PaintController& c = f.make(pictureFromRows({"01010", "00000"}, 2));
    c.strokeStart(0, 0);
    c.strokeMove(0.5, 0.5, 4.5, 0.5);
    // painted holds one flag per cell in row-major order. The colour-1 cells crossed by the drag
    // stay unpainted without counting as mistakes.
    EXPECT_EQ(c.painted(), (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.mistakes(), 0);
    EXPECT_TRUE(c.wrongCells().empty());
    EXPECT_EQ(c.combo(), 3);
}

// On a 3 x 3 grid, row-major indices 0, 4 and 8 are the diagonal. The cells beside the corners,
// such as 1 and 3, are left out.
TEST(Stroke, ADiagonalDragThroughCornersLeavesTheSideCells) {
    PaintFixture f;
    PaintController& c = f.make(solidPicture(3, 3));
    c.strokeStart(0, 0);
    c.strokeMove(0.5, 0.5, 2.5, 2.5);
    EXPECT_EQ(std::vector<int>(c.paintOrder().begin(), c.paintOrder().end()), (std::vector<int>{0, 4, 8}));
}

// The stroke took colour 0 at strokeStart. Selecting colour 1 afterwards still leaves cells 2 and
// 3 (colour 1) unpainted.
TEST(Stroke, TheStrokeKeepsItsColourWhenTheSelectionChanges) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"0011"}, 2));
    c.strokeStart(0, 0);
    c.select(1);
    c.strokeMove(0.5, 0.5, 3.5, 0.5);
    EXPECT_EQ(c.painted(), (std::vector<std::uint8_t>{1, 1, 0, 0}));
}

TEST(Stroke, NonFiniteCoordinatesAreIgnored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double good[4] = {0.5, 0.5, 3.5, 0.5};
    // Puts NaN, +infinity and -infinity in turn at each of the four coordinates, giving 12
    // separate runs.
    for (int position = 0; position < 4; ++position) {
        for (const double bad : {nan, inf, -inf}) {
            PaintFixture f;
            // Consent on and an attempt started, so an input that got through would show.
            f.counters.setConsent(true);
            f.counters.open("picture-chick-01");
            f.counters.start();
            // Empties whatever the setup queued, so the later drain sees only what the stroke
            // produced.
            f.counters.drain();
            PaintController& c = f.make(pictureFromRows({"0000"}, 1));
            double coordinates[4] = {good[0], good[1], good[2], good[3]};
            coordinates[position] = bad;
            // The move must add no notification either.
            const int notified = f.notifications;
            c.strokeMove(coordinates[0], coordinates[1], coordinates[2], coordinates[3]);
            EXPECT_EQ(c.cellsDone(), 0) << position << " " << bad;
            EXPECT_EQ(f.notifications, notified);
            // The counters must have received nothing from the rejected move.
            EXPECT_TRUE(f.counters.drain().empty()) << position << " " << bad;
        }
    }
}

TEST(Stroke, AMoveThatChangesNothingNotifiesNobody) {
    PaintFixture f;
    // Cell 0 is painted by strokeStart. Cell 1 is colour 1, so the first move crosses only cells
    // it cannot change, and the second move lies wholly outside the grid.
    PaintController& c = f.make(pictureFromRows({"0101"}, 2));
    c.strokeStart(0, 0);
    const int notified = f.notifications;
    c.strokeMove(0.5, 0.5, 1.5, 0.5);
    c.strokeMove(-5, -5, -1, -1);
    EXPECT_EQ(f.notifications, notified);
}

}  // namespace
}  // namespace tinterra::test

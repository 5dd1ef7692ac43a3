/*
 * Tests the bucket tool of PaintController. A press with the bucket fills the connected region of
 * the pressed cell's colour and reports one bucket event with the colour, the count and the cells
 * in visit order. It also uses one charge. Each test builds a controller through PaintFixture,
 * chooses the bucket with setTool, presses with strokeStart, and compares the events as the text
 * that describe produces. The fill covers cells holding a wrong colour, stops at painted cells and
 * at cells of other colours, and hands the tool back to the brush.
 */
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace tinterra::test {
namespace {

// The fill order is a depth-first walk that pushes left, right, up, down, so it pops down first.
TEST(BucketFill, FillsTheRegionInDepthFirstOrder) {
    // Cells are numbered row-major, so in a 3-wide picture (column, row) is cell row × 3 + column.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int column;
        int row;
        int prePaintedCell;  // -1 for none
        std::string event;
    };
    // Trace of the first case, which marks a cell when it is pushed: from 4 it pushes 3, 5, 1, 7.
    // Popping 7 pushes 6 and 8. Popping 8 and then 6 finds every neighbour already marked. Popping
    // 1 pushes 0 and 2, and then 2, 0, 5 and 3 pop, giving [4 7 8 6 1 2 0 5 3].
    const Case cases[] = {
        {"open square from the centre", {"000", "000", "000"}, 1, 1, -1, "bucket c0 n9 [4 7 8 6 1 2 0 5 3]"},
        {"ring round another colour", {"000", "010", "000"}, 0, 0, -1, "bucket c0 n8 [0 3 6 7 8 5 2 1]"},
        {"painted cells are walls", {"000", "010", "000"}, 0, 0, 1, "bucket c0 n7 [0 3 6 7 8 5 2]"},
        {"the region is every unpainted cell",
         {"000", "000", "000"},
         0,
         0,
         4,
         "bucket c0 n8 [0 3 6 7 8 5 2 1]"},
        {"diagonals do not connect", {"01", "10"}, 0, 0, -1, "bucket c0 n1 [0]"},
    };
    for (const Case& test : cases) {
        PaintFixture f;
        PaintController& c = f.make(pictureFromRows(test.rows, 2));
        // The brush paints with colour 0, which is selected at the start. The cell is split with %
        // 3 and / 3, so a pre-painted cell only makes sense in the 3-column cases.
        if (test.prePaintedCell >= 0) c.strokeStart(test.prePaintedCell % 3, test.prePaintedCell / 3);
        // Drops the events of the pre-paint, so only the fill's event is compared.
        f.takeEvents();
        c.setTool(Tool::bucket);
        c.strokeStart(test.column, test.row);
        const auto events = f.takeEvents();
        // Stops this case before front() is read from an empty list.
        ASSERT_FALSE(events.empty()) << test.name;
        EXPECT_EQ(events.front(), test.event) << test.name;
    }
}

TEST(BucketFill, RecordsAtMost128EffectsSpreadOverTheRegion) {
    struct Case {
        int regionSize;
        std::size_t effects;
    };
    // The expected counts match keeping every k-th filled cell with k = ceil(size / 128): 129
    // gives k = 2 and 65 effects, 256 gives k = 2 and 128, and 300 gives k = 3 and 100.
    const Case cases[] = {{1, 1}, {128, 128}, {129, 65}, {256, 128}, {300, 100}};
    for (const Case& test : cases) {
        PaintFixture f;
        // One more cell of another colour keeps the picture from finishing.
        PaintController& c = f.make(pictureFromRows({std::string(test.regionSize, '0') + "1"}, 2));
        c.setTool(Tool::bucket);
        c.strokeStart(0, 0);
        EXPECT_EQ(c.recentFx().size(), test.effects) << test.regionSize;
        // In every case the first recorded effect is the pressed cell.
        EXPECT_EQ(c.recentFx().front().cell, 0) << test.regionSize;
        // Thinning the effects does not thin the fill: every cell of the region is painted.
        EXPECT_EQ(c.cellsDone(), test.regionSize);
    }
}

TEST(BucketFill, FillsThePressedColourSelectsItAndReturnsToTheBrush) {
    PaintFixture f;
    // Palette of 2. Cell 0 has colour 1, cell 1 is '.', and row 1 is colour 0.
    PaintController& c = f.make(pictureFromRows({"1.1", "000"}, 2));
    for (int column = 0; column < 3; ++column) c.strokeStart(column, 1);  // combo 3
    c.setTool(Tool::bucket);
    f.takeEvents();
    const auto score = c.score();
    // Cell 0 has colour 1 while colour 0 is selected; the bucket fills the pressed colour anyway.
    c.strokeStart(0, 0);
    // Only cell 0 is filled: its right neighbour is '.' and the cell below has colour 0.
    EXPECT_EQ(f.takeEvents(), (std::vector<std::string>{"bucket c1 n1 [0]"}));
    EXPECT_EQ(c.selected(), 1);
    EXPECT_EQ(c.tool(), Tool::brush);
    EXPECT_EQ(c.bucketsLeft(), 2);
    // The fill scores one point per cell and leaves the combo of 3 unchanged, with no mistake.
    EXPECT_EQ(c.score(), score + 1);
    EXPECT_EQ(c.combo(), 3);
    EXPECT_EQ(c.mistakes(), 0);
}

TEST(BucketFill, ClearsWrongColoursSilently) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"000", "111"}, 2));
    c.select(1);
    c.strokeStart(0, 0);
    // Precondition: cell 0 carries wrong colour 1 before the fill.
    ASSERT_EQ(c.wrongCells(), std::set<int>{0});
    c.setTool(Tool::bucket);
    f.takeEvents();
    c.strokeStart(2, 0);
    // The fill runs over the wrong cell 0 without an "erased" event. Because the fill finishes
    // colour 0, "colourDone" follows.
    EXPECT_EQ(f.takeEvents(), (std::vector<std::string>{"bucket c0 n3 [2 1 0]", "colourDone"}));
    EXPECT_TRUE(c.wrongCells().empty());
    EXPECT_EQ(c.wrong()[0], 255);
    // Version 2 is the mark at the wrong press plus the clear done by the fill.
    EXPECT_EQ(c.wrongVersion(), 2);
    EXPECT_EQ(c.mistakes(), 1);
    // 3 for the filled cells plus 10 for finishing colour 0.
    EXPECT_EQ(c.score(), 3 + 10);
}

TEST(BucketFill, RefusedPressesKeepTheCharges) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"0.0.0.0.0"}, 1));
    c.strokeStart(0, 0);
    c.setTool(Tool::bucket);
    c.strokeStart(0, 0);  // already painted
    // A press on a painted cell fills nothing, so the charge is kept and the bucket stays chosen.
    EXPECT_EQ(c.bucketsLeft(), 3);
    EXPECT_EQ(c.tool(), Tool::bucket);
    // Each target cell is cut off by '.', so each fill takes one cell. After each fill the tool is
    // the brush again, hence the setTool before each press.
    for (int column : {2, 4, 6}) {
        if (c.tool() != Tool::bucket) c.setTool(Tool::bucket);
        c.strokeStart(column, 0);
    }
    ASSERT_EQ(c.bucketsLeft(), 0);
    f.takeEvents();
    // The tool is the brush now and cannot be switched back; a drag never fills.
    c.setTool(Tool::bucket);
    c.strokeStart(8, 0);
    EXPECT_EQ(c.bucketsLeft(), 0);
    // The brush paints the last cell, and that finishes both the colour and the picture.
    EXPECT_EQ(f.takeEvents(), (std::vector<std::string>{"painted 8 c0 +1", "colourDone", "pictureDone"}));
}

TEST(BucketFill, ADragWithTheBucketDoesNothing) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"0000"}, 1));
    c.setTool(Tool::bucket);
    // The drag crosses every cell of the row, yet nothing is painted and no charge is used.
    c.strokeMove(0.5, 0.5, 3.5, 0.5);
    EXPECT_EQ(c.cellsDone(), 0);
    EXPECT_EQ(c.bucketsLeft(), 3);
}

TEST(BucketFill, FinishingThePictureWithABucket) {
    PaintFixture f;
    // Third argument is the par, 10 here.
    PaintController& c = f.make(pictureFromRows({"00", "00"}, 1, 10));
    c.startTimer();
    f.clock.advanceMs(2000);
    c.setTool(Tool::bucket);
    c.strokeStart(0, 0);
    // From cell 0 the walk pushes 1 and 2. Popping 2 pushes 3, then 3 and 1 pop.
    EXPECT_EQ(f.takeEvents(),
              (std::vector<std::string>{"bucket c0 n4 [0 2 3 1]", "colourDone", "pictureDone"}));
    EXPECT_TRUE(c.done());
    EXPECT_EQ(c.stars(), 3);
    // 4 for the cells, 10 for the colour and 150 on finishing the picture; with 2 s played against
    // par 10 the run gets 3 stars.
    EXPECT_EQ(c.score(), 4 + 10 + 150);
}

}  // namespace
}  // namespace tinterra::test

/*
 * Tests PaintController's rules apart from the bucket fill. It covers the initial state built from
 * a picture, and which presses paint, mark wrong, erase or do nothing. It also covers how
 * finishing a colour moves the selection, tool and colour choices, the finder, the capped list of
 * recent effects, the per-colour point buffers and the two timers. Each test drives a controller
 * through PaintFixture on a manual clock and checks getters, the described events and the count of
 * changed notifications.
 */
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace tinterra::test {
namespace {

TEST(PaintController, StartsWithTheFirstUnfinishedColourAndFreshState) {
    PaintFixture f;
    // '.' is no cell: 5 cells on a 3 × 2 grid.
    PaintController& c = f.make(pictureFromRows({"01.", "112"}, 3));
    EXPECT_EQ(c.width(), 3);
    EXPECT_EQ(c.height(), 2);
    EXPECT_EQ(c.cellCount(), 5);
    EXPECT_EQ(c.cellsPerColour(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(c.bucketsLeft(), 3);
    EXPECT_EQ(c.tool(), Tool::brush);
    EXPECT_EQ(c.selected(), 0);
    // wrong has one byte per grid position, including '.', and 255 means no wrong colour.
    EXPECT_EQ(c.wrong(), std::vector<std::uint8_t>(6, 255));
    // The points buffer holds two floats for every cell of a colour from the start: colour 1 has 3
    // cells, so 6.
    EXPECT_EQ(c.paintedPoints()[1].size(), 6u);
    EXPECT_FALSE(c.done());
    EXPECT_EQ(c.runId().empty(), false);
}

TEST(PaintController, PressesThatChangeNothingNotifyNobody) {
    struct Case {
        const char* name;
        int column;
        int row;
    };
    const Case cases[] = {{"left of the grid", -1, 0},
                          {"below the grid", 0, 2},
                          {"right of the grid", 3, 0},
                          {"empty cell", 2, 0},
                          {"painted cell", 0, 0}};
    for (const Case& test : cases) {
        PaintFixture f;
        PaintController& c = f.make(pictureFromRows({"01.", "112"}, 3));
        // Paints (0, 0) first, so the "painted cell" case has a painted cell and cellsDone starts
        // at 1.
        c.strokeStart(0, 0);
        f.takeEvents();
        const int notified = f.notifications;
        c.strokeStart(test.column, test.row);
        EXPECT_TRUE(f.events.empty()) << test.name;
        EXPECT_EQ(f.notifications, notified) << test.name;
        EXPECT_EQ(c.cellsDone(), 1) << test.name;
    }
}

TEST(PaintController, TheSameWrongColourTwiceCountsTwoMistakesButOneWrongVersion) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"01"}, 2));
    // Cell 1 has colour 1 while colour 0 is selected, so both presses are wrong.
    c.strokeStart(1, 0);
    c.strokeStart(1, 0);
    EXPECT_EQ(c.mistakes(), 2);
    // The version counts changes to the wrong mask, and the second press stores the same colour
    // again.
    EXPECT_EQ(c.wrongVersion(), 1);
    // The mask stores the wrong colour's index, 0 here.
    EXPECT_EQ(c.wrong()[1], 0);
    EXPECT_EQ(c.wrongCells(), std::set<int>{1});
    EXPECT_EQ(f.events, (std::vector<std::string>{"wrong 1 c0", "wrong 1 c0"}));
    ASSERT_EQ(c.recentFx().size(), 2u);
    EXPECT_TRUE(c.recentFx().back().wrong);
    // Painting it right later clears the wrong colour.
    c.select(1);
    c.strokeStart(1, 0);
    EXPECT_EQ(c.wrong()[1], 255);
    EXPECT_TRUE(c.wrongCells().empty());
    // Clearing the mark is a second change.
    EXPECT_EQ(c.wrongVersion(), 2);
}

TEST(PaintController, EraserRemovesOnlyWrongColours) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"0011"}, 2));
    c.strokeStart(0, 0);  // correct
    c.strokeStart(2, 0);  // wrong
    c.strokeStart(3, 0);  // wrong
    const auto score = c.score();
    c.setTool(Tool::eraser);
    f.takeEvents();
    c.strokeStart(0, 0);  // correct paint stays
    EXPECT_EQ(c.painted()[0], 1);
    EXPECT_TRUE(f.events.empty());
    c.strokeStart(2, 0);
    // The press erases cell 2 and the drag erases cell 3. Passing over the already cleared cell 2
    // gives no further event.
    c.strokeMove(2.5, 0.5, 3.5, 0.5);
    EXPECT_EQ(f.events, (std::vector<std::string>{"erased", "erased"}));
    EXPECT_TRUE(c.wrongCells().empty());
    // Two wrong marks plus two clears.
    EXPECT_EQ(c.wrongVersion(), 4);
    EXPECT_EQ(c.score(), score);
    EXPECT_EQ(c.mistakes(), 2);
    // The wrong presses reset the combo, and erasing neither scores nor restores it.
    EXPECT_EQ(c.combo(), 0);
}

TEST(PaintController, CompletingAColourMovesTheSelectionOnlyWhenItWasSelected) {
    struct Case {
        const char* rows;
        int select;
        int pressColumn;
        int selectedAfter;
    };
    const Case cases[] = {
        {"0123", 1, 1, 2},  // to the next unfinished colour after it
        {"0123", 3, 3, 0},  // wrapping to the start
        {"0112", 1, 1, 1},  // colour 1 not finished yet: stays
    };
    for (const Case& test : cases) {
        PaintFixture f;
        PaintController& c = f.make(pictureFromRows({test.rows}, 4));
        // Selects a colour, then presses a cell of that colour.
        c.select(test.select);
        c.strokeStart(test.pressColumn, 0);
        EXPECT_EQ(c.selected(), test.selectedAfter) << test.rows << " select " << test.select;
    }
    // A colour finished by a drag after another colour was chosen mid-stroke leaves the selection.
    PaintFixture f;
    // Palette of 3.
    PaintController& c = f.make(pictureFromRows({"0000", "1122"}, 3));
    c.strokeStart(0, 0);
    // Chosen after the stroke has started.
    c.select(2);
    c.strokeMove(0.5, 0.5, 3.5, 0.5);
    // All four row-0 cells count for colour 0, so the drag kept painting the colour its stroke
    // began with.
    EXPECT_EQ(c.paintedPerColour()[0], 4);
    // The finished colour 0 was not selected, so the selection stays on 2.
    EXPECT_EQ(c.selected(), 2);
}

TEST(PaintController, SelectAndSetTool) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"012"}, 3));
    int notified = f.notifications;
    // 0 is already selected; -1 and 3 lie outside the 3-colour palette.
    for (const int ignored : {0, -1, 3}) c.select(ignored);
    EXPECT_EQ(f.notifications, notified);
    EXPECT_EQ(c.selected(), 0);

    c.setTool(Tool::eraser);
    EXPECT_EQ(c.tool(), Tool::eraser);
    c.select(1);  // a colour choice puts the eraser away
    EXPECT_EQ(c.tool(), Tool::brush);
    c.setTool(Tool::bucket);
    c.select(2);  // but keeps the bucket
    EXPECT_EQ(c.tool(), Tool::bucket);
    c.setTool(Tool::bucket);  // pressing the active tool toggles it off
    EXPECT_EQ(c.tool(), Tool::brush);
    c.setTool(Tool::brush);
    EXPECT_EQ(c.tool(), Tool::brush);
    EXPECT_EQ(toolName(Tool::eraser), "Tool.eraser");
}

TEST(PaintController, TheBucketCannotBeChosenWithoutCharges) {
    PaintFixture f;
    // Four cells, each cut off by '.', so each fill takes one cell and one cell is left unpainted.
    PaintController& c = f.make(pictureFromRows({"0.0.0.0"}, 1));
    for (int column : {0, 2, 4}) {
        c.setTool(Tool::bucket);
        c.strokeStart(column, 0);
        EXPECT_EQ(c.tool(), Tool::brush);
    }
    EXPECT_EQ(c.bucketsLeft(), 0);
    const int notified = f.notifications;
    // A refused choice changes nothing and notifies nobody.
    c.setTool(Tool::bucket);
    EXPECT_EQ(c.tool(), Tool::brush);
    EXPECT_EQ(f.notifications, notified);
}

TEST(PaintController, FindNextPointsAtTheNearestUnpaintedCellOfTheSelectedColour) {
    PaintFixture f;
    // Colour 1 at cells 1, 3, 9 and 11 of a 4-column grid.
    PaintController& c = f.make(pictureFromRows({"0101", "0000", "0101"}, 2));
    c.select(1);
    struct Case {
        double x;
        double y;
        int cell;
    };
    const Case cases[] = {
        {1.5, 0.5, 1}, {3.9, 2.9, 11}, {2.5, 1.5, 1} /* tie of four: lowest index */, {0, 3, 9}};
    for (const Case& test : cases) {
        // Moves the clock, so finderAtMs shows that each call stamps the current time.
        f.clock.advanceMs(10);
        EXPECT_EQ(c.findNext(test.x, test.y), test.cell) << test.x << "," << test.y;
        EXPECT_EQ(c.finderCell(), test.cell);
        EXPECT_EQ(c.finderAtMs(), c.clockMs());
    }
    // Painting the pointed-at cell clears the finder; painting another cell does not.
    EXPECT_EQ(c.findNext(0, 3), 9);
    c.strokeStart(11, 0);  // outside: nothing
    // Cell 11, colour 1 with colour 1 selected: painted correctly, yet the finder stays on 9.
    c.strokeStart(3, 2);
    EXPECT_EQ(c.finderCell(), 9);
    c.strokeStart(1, 2);
    EXPECT_FALSE(c.finderCell().has_value());
}

TEST(PaintController, FindNextOnAFinishedColourFindsNothingAndChangesNothing) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"01"}, 2));
    // Painting the only colour-0 cell finishes colour 0 and moves the selection to 1; select(0)
    // takes the finished colour back.
    c.strokeStart(0, 0);
    c.select(0);
    const int notified = f.notifications;
    EXPECT_EQ(c.findNext(0.5, 0.5), std::nullopt);
    EXPECT_EQ(f.notifications, notified);
    EXPECT_FALSE(c.finderCell().has_value());
}

TEST(PaintController, RecentEffectsKeepTheLatest128) {
    PaintFixture f;
    PaintController& c = f.make(solidPicture(200, 1));
    for (int column = 0; column < 130; ++column) {
        f.clock.advanceMs(1);
        c.strokeStart(column, 0);
    }
    // 130 presses make 130 effects; the oldest two, cells 0 and 1, are dropped.
    ASSERT_EQ(c.recentFx().size(), 128u);
    EXPECT_EQ(c.recentFx().front().cell, 2);
    EXPECT_EQ(c.recentFx().back().cell, 129);
    EXPECT_EQ(c.recentFx().back().atMs, c.clockMs());
}

TEST(PaintController, PaintedPointsAndPaintOrderFollowThePaintingOrder) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"001", "000"}, 2));
    // Cell 4 first, then cell 0.
    c.strokeStart(1, 1);
    c.strokeStart(0, 0);
    EXPECT_EQ(std::vector<int>(c.paintOrder().begin(), c.paintOrder().end()), (std::vector<int>{4, 0}));
    EXPECT_EQ(c.paintedLengths()[0], 2);
    const std::vector<float>& points = c.paintedPoints()[0];
    EXPECT_EQ(std::vector<float>(points.begin(), points.begin() + 4),
              (std::vector<float>{1.5f, 1.5f, 0.5f, 0.5f}));
    EXPECT_EQ(c.paintedPerColour(), (std::vector<int>{2, 0}));
    const auto targets = c.targetPointsByColour();
    EXPECT_EQ(targets[1], (std::vector<float>{2.5f, 0.5f}));
    // Colour 0 has 5 cells, so 10 floats.
    EXPECT_EQ(targets[0].size(), 10u);
}

TEST(PaintController, DisposeStopsTheClocksAndReleasesListeners) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"00"}, 1));
    c.startTimer();
    f.clock.advanceMs(1000);
    c.dispose();
    f.clock.advanceMs(1000);
    // Both clocks stop at dispose, so the second 1000 ms is not counted.
    EXPECT_EQ(c.elapsedMs(), 1000);
    EXPECT_EQ(c.clockMs(), 1000);
    const int notified = f.notifications;
    // After dispose a press neither notifies nor emits an event.
    c.strokeStart(0, 0);
    EXPECT_EQ(f.notifications, notified);
    EXPECT_TRUE(f.events.empty());
}

TEST(PaintController, PlayTimerRunsOnlyBetweenStartAndPause) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"00"}, 1));
    f.clock.advanceMs(500);
    c.startTimer();
    f.clock.advanceMs(1200);
    c.pauseTimer();
    f.clock.advanceMs(3000);
    c.startTimer();
    f.clock.advanceMs(300);
    // 1200 + 300 ms while running.
    EXPECT_EQ(c.elapsedMs(), 1500);
    // clockMs counts from creation whatever the play timer does: 500 + 1200 + 3000 + 300.
    EXPECT_EQ(c.clockMs(), 5000);
}

}  // namespace
}  // namespace tinterra::test

/*
 * Checks how PaintController scores painted cells, using a PaintFixture that builds the controller
 * and collects its events and notifications. Each press or drag goes through strokeStart or
 * strokeMove, and the test then reads score, combo, multiplier, mistakes and stars. The combo
 * thresholds and the reset on a wrong cell are covered here. So are the free function starsFor and
 * the bonuses added when the picture is finished. The last test covers the order of the final
 * events relative to the changed signal, and the fact that later strokes are ignored.
 */
#include "game/scoring.h"

#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace tinterra::test {
namespace {

// The points of the n-th correct cell of an unbroken combo, painted by separate presses.
TEST(Scoring, GainGrowsWithTheComboAtItsThresholds) {
    struct Case {
        int nth;
        int points;
        int multiplierBefore;
    };
    // The multiplier is 1 for cells 1 to 15, 2 for cells 16 to 40 and 3 from cell 41. Each
    // boundary and the cell just before it is sampled.
    const Case cases[] = {{1, 1, 1}, {15, 1, 1}, {16, 2, 2}, {40, 2, 2}, {41, 3, 3}, {60, 3, 3}};
    PaintFixture f;
    // The picture is 61 cells wide, so painting 60 of them never finishes it, and no colour or
    // star bonus mixes into the score.
    PaintController& c = f.make(solidPicture(61, 1));
    std::vector<int> gains;
    // Keeps the points of each CellPainted event in order, so gains[n - 1] is the n-th cell's
    // gain.
    c.onEvent = [&](const PaintEvent& event) {
        if (const auto* painted = std::get_if<CellPainted>(&event)) gains.push_back(painted->points);
    };
    std::vector<int> multipliers;
    for (int column = 0; column < 60; ++column) {
        // The multiplier is read before the press, so it is the one that the cell about to be
        // painted is scored at.
        multipliers.push_back(c.multiplier());
        c.strokeStart(column, 0);
    }
    ASSERT_EQ(gains.size(), 60u);
    for (const Case& test : cases) {
        EXPECT_EQ(gains[test.nth - 1], test.points) << "cell " << test.nth;
        EXPECT_EQ(multipliers[test.nth - 1], test.multiplierBefore) << "cell " << test.nth;
    }
    // 15 + 50 + 60 = 125.
    EXPECT_EQ(c.score(), 15 * 1 + 25 * 2 + 20 * 3);
    EXPECT_EQ(c.combo(), 60);
}

TEST(Scoring, AWrongCellResetsTheComboButKeepsTheScore) {
    PaintFixture f;
    // Columns 0 to 17 are colour 0 and column 18 is colour 1. Colour 0 is selected throughout.
    PaintController& c = f.make(pictureFromRows({"0000000000000000001"}, 2));
    // Seventeen of the eighteen colour-0 cells leave the picture unfinished. A combo of 17 is past
    // the threshold of 16, so the multiplier is 2 before the mistake.
    for (int column = 0; column < 17; ++column) c.strokeStart(column, 0);
    ASSERT_EQ(c.combo(), 17);
    const auto score = c.score();
    c.strokeStart(18, 0);  // colour 1 with colour 0 selected
    EXPECT_EQ(c.combo(), 0);
    EXPECT_EQ(c.mistakes(), 1);
    EXPECT_EQ(c.score(), score);
    EXPECT_EQ(c.multiplier(), 1);
}

TEST(Scoring, StarRule) {
    struct Case {
        std::int64_t elapsedMs;
        std::int64_t mistakes;
        int stars;
    };
    // Par 100 s.
    const Case cases[] = {
        {99'999, 0, 3},   {99'999, 3, 3},   {99'999, 4, 2},   {100'000, 0, 2}, {149'999, 11, 2},
        {150'000, 11, 1}, {150'000, 10, 2}, {400'000, 50, 1}, {0, 11, 2},
    };
    // Par is 100 000 ms. The cases pin three stars to under par with at most 3 mistakes. One star
    // needs both at least 150 000 ms and more than 10 mistakes, and every other case gets two.
    for (const Case& test : cases)
        EXPECT_EQ(starsFor(test.elapsedMs, 100'000, test.mistakes), test.stars)
            << test.elapsedMs << " ms, " << test.mistakes << " mistakes";
}

// Finishing on the play timer: the timer decides the stars, the stars add 50 points each, and
// the timer stops for good.
TEST(Scoring, FinishingComputesStarsFromThePlayTimer) {
    struct Case {
        std::int64_t playedMs;
        int mistakes;
        int stars;
    };
    // The par of 10 given to pictureFromRows counts as 10 000 ms here: 9 000 ms earns three stars
    // and 10 000 ms earns two.
    const Case cases[] = {{9'000, 0, 3}, {10'000, 0, 2}, {15'000, 11, 1}, {14'000, 11, 2}};
    for (const Case& test : cases) {
        PaintFixture f;
        PaintController& c = f.make(pictureFromRows({"01"}, 2, 10));
        c.startTimer();
        f.clock.advanceMs(test.playedMs);
        // Each press on column 1 while colour 0 is selected is a wrong cell and adds one mistake.
        for (int i = 0; i < test.mistakes; ++i) c.strokeStart(1, 0);
        c.strokeStart(0, 0);
        c.select(1);
        c.strokeStart(1, 0);
        ASSERT_TRUE(c.done());
        EXPECT_EQ(c.stars(), test.stars) << test.playedMs;
        // Two cells at 1 point, two colour bonuses, the stars.
        EXPECT_EQ(c.score(), 2 + 2 * 10 + 50 * test.stars);
        // Time passing after the finish must not show in elapsedMs.
        f.clock.advanceMs(5'000);
        EXPECT_EQ(c.elapsedMs(), test.playedMs);
        // A second startTimer after the finish must not restart the timer.
        c.startTimer();
        f.clock.advanceMs(5'000);
        EXPECT_EQ(c.elapsedMs(), test.playedMs);
    }
}

TEST(Scoring, TheLastCellEmitsPaintedThenColourDoneThenPictureDoneBeforeObserversHear) {
    PaintFixture f;
    PaintController& c = f.make(pictureFromRows({"00"}, 1));
    std::vector<std::string> seenAtNotification;
    // Copies the event log each time changed fires, so it ends up holding the log as it stood at
    // the last notification.
    QObject::connect(&c, &PaintController::changed, [&] { seenAtNotification = f.events; });
    c.strokeStart(0, 0);
    // Drags from the centre of cell 0 to the centre of cell 1, painting the second and last cell.
    c.strokeMove(0.5, 0.5, 1.5, 0.5);
    // Each event reads "painted <cell> c<colour> +<points>".
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"painted 0 c0 +1", "painted 1 c0 +1", "colourDone", "pictureDone"}));
    // The final notification already sees all four events, so changed is emitted only after
    // pictureDone.
    EXPECT_EQ(seenAtNotification, f.events);
    // Done: strokes do nothing any more.
    f.takeEvents();
    const int notified = f.notifications;
    c.strokeStart(0, 0);
    c.strokeMove(0, 0, 2, 1);
    EXPECT_TRUE(f.events.empty());
    // No notification arrives either, not just no events.
    EXPECT_EQ(f.notifications, notified);
}

}  // namespace
}  // namespace tinterra::test

/*
 * Tests ProgressStore on an AppStorage backed by a MemoryStorageBackend. Each step opens a new
 * store on a given day, so state passes between steps only through storage. The tests cover
 * streaks and bonus stars from daily finishes, day rollover on open, the guard against recording
 * one run twice, best and last results, argument checks, how save merges a run with a record's
 * history, replay resets, and reading stored progress. storage->revision() shows whether a call
 * wrote anything.
 */
#include "state/progress_store.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/errors.h"
#include "progress_fixtures.h"
#include "state/memory_storage_backend.h"
#include "state/run_id.h"

namespace tinterra {
namespace {

using testing::completeRecord;
using testing::messageOf;
using testing::startedRecord;

class ProgressStoreTest : public ::testing::Test {
protected:
    // Every test starts with an empty in-memory storage. All stores opened by openOn share it, so
    // a later store reads what an earlier one wrote.
    std::shared_ptr<AppStorage> storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());

    // The day passed in is the store's today; opening compares it with the stored days to roll
    // counters over.
    std::unique_ptr<ProgressStore> openOn(const std::string& day) {
        return std::make_unique<ProgressStore>(storage, day);
    }

    // A finished run of a 4-cell picture.
    static PictureProgress finishedRun(const std::string& runId, std::int64_t elapsedMs = 5000,
                                       std::int64_t score = 40, std::int64_t mistakes = 0) {
        // completeRecord paints all four cells; the elapsed time, score and mistakes it sets are
        // then overwritten with the arguments.
        PictureProgress run = completeRecord(4);
        run.runId = runId;
        run.elapsedMs = elapsedMs;
        run.score = score;
        run.mistakes = mistakes;
        return run;
    }
};

// In recordFinish the third argument marks a daily picture and the fourth gives its stars. A daily
// finish on the day after the last one raises streak by one. After a gap, streak restarts at 1
// while longest stays 3. Bonus stars grow by one for every daily finish whatever the streak, which
// gives 4 on the fourth step.
TEST_F(ProgressStoreTest, StreakGrowsOnConsecutiveDailyFinishes) {
    struct Step {
        const char* day;
        std::int64_t streak, longest, bonus;
    };
    const std::vector<Step> steps = {
        {"2026-01-03", 1, 1, 1},
        {"2026-01-04", 2, 2, 2},
        {"2026-01-05", 3, 3, 3},
        // the 6th missed: the streak starts again, the longest stays
        {"2026-01-07", 1, 3, 4},
    };
    int run = 0;
    for (const Step& step : steps) {
        // A new store each day, as the game opens on each day, reading the previous day's state
        // from the shared storage.
        auto store = openOn(step.day);
        // Picture ids and run ids differ from step to step, so no finish is taken for a repeat of
        // an earlier run.
        store->recordFinish("daily-" + std::to_string(run), finishedRun("r" + std::to_string(run)), true, 3,
                            step.day);
        ++run;
        EXPECT_EQ(store->state().streak, step.streak) << step.day;
        EXPECT_EQ(store->state().longestStreak, step.longest) << step.day;
        EXPECT_EQ(store->state().bonusStars, step.bonus) << step.day;
        EXPECT_EQ(store->state().dailyDoneOn, step.day);
    }
}

TEST_F(ProgressStoreTest, StreakFollowsTheCalendarAcrossYearAndLeapDay) {
    const std::vector<std::vector<std::string>> runs = {{"2025-12-31", "2026-01-01"},
                                                        {"2024-02-28", "2024-02-29", "2024-03-01"},
                                                        {"2023-02-28", "2023-03-01"}};
    for (const auto& days : runs) {
        // Fresh storage per list, so each sequence starts from streak 0.
        storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
        // The consecutive days here cross a year end, a leap day, and the end of February in a
        // common year. Reaching streaks 1, 2, 3 in each list shows that "the next day" follows the
        // calendar.
        for (std::size_t i = 0; i < days.size(); ++i) {
            auto store = openOn(days[i]);
            store->recordFinish("p", finishedRun(days[i]), true, 2, days[i]);
            EXPECT_EQ(store->state().streak, static_cast<std::int64_t>(i + 1)) << days[i];
        }
    }
}

// Opening two days after the last daily finish drops streak to 0 straight away, before anything is
// recorded. Longest and bonus keep their values. The next daily finish sets streak to 1, which
// does not exceed the longest of 1.
TEST_F(ProgressStoreTest, AMissedDayBreaksTheStreakAtTheNextOpen) {
    openOn("2026-01-03")->recordFinish("a", finishedRun("r1"), true, 3, "2026-01-03");
    auto store = openOn("2026-01-05");
    EXPECT_EQ(store->state().streak, 0);
    EXPECT_EQ(store->state().longestStreak, 1);
    EXPECT_EQ(store->state().bonusStars, 1);
    store->recordFinish("b", finishedRun("r2"), true, 3, "2026-01-05");
    EXPECT_EQ(store->state().streak, 1);
    EXPECT_EQ(store->state().longestStreak, 1);
}

// Non-daily finishes count toward paintedToday too, giving 2 here. Reopening on the same day keeps
// that count. Opening on the next day resets it to 0 and moves countDate, and yesterday's daily
// keeps the streak.
TEST_F(ProgressStoreTest, OpeningOnANewDayRollsOverWithoutWriting) {
    auto first = openOn("2026-01-04");
    first->recordFinish("a", finishedRun("r1"), true, 3, "2026-01-04");
    first->recordFinish("b", finishedRun("r2"), false, 3, "2026-01-04");
    EXPECT_EQ(first->state().paintedToday, 2);
    // An unchanged revision below shows that the rollover stayed in memory: the stored section
    // still holds the old countDate.
    const std::int64_t revision = storage->revision();

    const auto sameDay = openOn("2026-01-04");
    EXPECT_EQ(sameDay->state().paintedToday, 2);
    const auto nextDay = openOn("2026-01-05");
    EXPECT_EQ(nextDay->state().paintedToday, 0);
    EXPECT_EQ(nextDay->state().streak, 1);  // yesterday's daily keeps it alive
    EXPECT_EQ(nextDay->state().countDate, "2026-01-05");
    EXPECT_EQ(storage->revision(), revision);
    EXPECT_EQ(storage->section("progress")->at("countDate"), "2026-01-04");
}

// Finishing the same daily again on the same day adds to timesFinished and paintedToday. Bonus
// stars and streak stay at 1, because dailyDoneOn already holds this day.
TEST_F(ProgressStoreTest, ASecondDailyFinishOnTheSameDayCountsButEarnsNothing) {
    auto store = openOn("2026-01-05");
    store->recordFinish("daily", finishedRun("r1"), true, 3, "2026-01-05");
    store->resetForReplay("daily");
    // resetForReplay gave the record a new runId; finishing under that id gets past the same-run
    // guard.
    store->recordFinish("daily", finishedRun(*store->state().of("daily")->runId), true, 3, "2026-01-05");
    const PictureProgress& record = *store->state().of("daily");
    EXPECT_EQ(record.timesFinished, 2);
    EXPECT_EQ(store->state().paintedToday, 2);
    EXPECT_EQ(store->state().bonusStars, 1);
    EXPECT_EQ(store->state().streak, 1);
}

// A second finish carrying the runId already recorded leaves the state equal and the revision
// unchanged, so a repeated call cannot count a run twice.
TEST_F(ProgressStoreTest, TheSameRunIsRecordedOnce) {
    auto store = openOn("2026-01-05");
    store->recordFinish("a", finishedRun("run-7"), true, 3, "2026-01-05");
    const ProgressState before = store->state();
    const std::int64_t revision = storage->revision();
    store->recordFinish("a", finishedRun("run-7"), true, 3, "2026-01-05");
    EXPECT_EQ(store->state(), before);
    EXPECT_EQ(storage->revision(), revision);
}

// Each best field takes its own best value. After runs of 3 stars/5000 ms/90 points and 2
// stars/8000 ms/50 points, the bests stay at 3/5000/90 and the last fields follow the second run.
// A third run of 4000 ms improves only bestTimeMs, even though its stars and score are lower.
TEST_F(ProgressStoreTest, KeepsTheBestResultsAndTheLastOnes) {
    auto store = openOn("2026-01-05");
    store->recordFinish("a", finishedRun("r1", 5000, 90, 0), false, 3, "2026-01-05");
    store->recordFinish("a", finishedRun("r2", 8000, 50, 4), false, 2, "2026-01-05");
    PictureProgress record = *store->state().of("a");
    EXPECT_EQ(record.bestStars, 3);
    EXPECT_EQ(record.bestTimeMs, 5000);
    EXPECT_EQ(record.bestScore, 90);
    EXPECT_EQ(record.lastStars, 2);
    EXPECT_EQ(record.lastTimeMs, 8000);
    EXPECT_EQ(record.lastScore, 50);
    EXPECT_EQ(record.lastMistakes, 4);
    EXPECT_EQ(record.finishedRunId, "r2");
    EXPECT_EQ(record.timesFinished, 2);

    store->recordFinish("a", finishedRun("r3", 4000, 10, 1), false, 1, "2026-01-05");
    record = *store->state().of("a");
    EXPECT_EQ(record.bestTimeMs, 4000);
    EXPECT_EQ(record.bestStars, 3);
    EXPECT_EQ(record.bestScore, 90);
}

TEST_F(ProgressStoreTest, RefusesToRecordAnIncompletePictureOrABadRating) {
    auto store = openOn("2026-01-05");
    // The cases are an incomplete picture (3 of 4 cells) and star counts of 0, 4 and -1. All give
    // the same message, so only 1 to 3 stars are accepted.
    const std::vector<std::pair<PictureProgress, int>> cases = {
        {startedRecord(4, 3), 3}, {finishedRun("r"), 0}, {finishedRun("r"), 4}, {finishedRun("r"), -1}};
    for (const auto& [progress, stars] : cases) {
        EXPECT_EQ(
            messageOf<ArgumentError>([&] { store->recordFinish("a", progress, true, stars, "2026-01-05"); }),
            "Only complete pictures can be recorded");
    }
    // The only difference from an empty state is countDate, set in memory on open. Revision 0
    // shows that neither the open nor the refused calls wrote anything.
    EXPECT_EQ(store->state(), ProgressState{}.copyWith({.countDate = "2026-01-05"}));
    EXPECT_EQ(storage->revision(), 0);
}

// save replaces a record's run fields but keeps its history (best results, timesFinished,
// finishedRunId) from the stored record. It moves the id to the end of byId and makes it the last
// played. Bonus stars earned earlier are untouched.
TEST_F(ProgressStoreTest, SavingARunKeepsThePicturesHistoryAndMovesItLast) {
    auto store = openOn("2026-01-05");
    store->recordFinish("a", finishedRun("r1", 5000, 90), true, 3, "2026-01-05");
    store->save("b", startedRecord(9, 1));

    PictureProgress replay = startedRecord(4, 2);
    replay.runId = "r2";
    replay.bestStars = 0;        // the run knows nothing of the history...
    replay.finishedRunId = "x";  // ...except what the stored record leaves null
    store->save("a", replay);

    const ProgressState& state = store->state();
    ASSERT_EQ(state.byId.size(), 2u);
    EXPECT_EQ(state.byId[0].first, "b");
    EXPECT_EQ(state.byId[1].first, "a");
    EXPECT_EQ(state.lastPlayedId, "a");
    const PictureProgress& saved = *state.of("a");
    EXPECT_EQ(saved.cellsDone, 2);
    EXPECT_EQ(saved.runId, "r2");
    EXPECT_EQ(saved.bestStars, 3);
    EXPECT_EQ(saved.bestTimeMs, 5000);
    EXPECT_EQ(saved.timesFinished, 1);
    EXPECT_EQ(saved.finishedRunId, "r1");
    EXPECT_EQ(state.bonusStars, 1);

    // A first save keeps the fields that the run brings along.
    PictureProgress fresh = startedRecord(4, 1);
    fresh.finishedRunId = "brought";
    store->save("c", fresh);
    EXPECT_EQ(store->state().of("c")->finishedRunId, "brought");

    // Every change is in the save's section at once.
    EXPECT_EQ(storage->section("progress"), store->state().toJson());
}

TEST_F(ProgressStoreTest, ReplayClearsTheRunAndKeepsTheHistory) {
    auto store = openOn("2026-01-05");
    store->save("first", startedRecord(4, 1));
    PictureProgress run = finishedRun("r1", 5000, 90, 2);
    run.viewScale = 20;
    // Every cell but one holds 255, the same value the reset record holds in every cell; the one
    // cell with 3 shows that the reset clears wrong colours.
    run.wrong = Mask({255, 3, 255, 255});
    store->recordFinish("a", run, false, 2, "2026-01-05");
    store->save("last", startedRecord(4, 1));

    // The reset clears the run: empty masks, zero counters, three buckets, no view scale and a new
    // runId. It keeps cellCount, fingerprint, the history, and the record's place between "first"
    // and "last".
    store->resetForReplay("a");
    const ProgressState& state = store->state();
    ASSERT_EQ(state.byId[1].first, "a");  // stays where it was
    EXPECT_EQ(state.lastPlayedId, "a");
    const PictureProgress& reset = *state.of("a");
    EXPECT_EQ(reset.painted, Mask::filled(4, 0));
    EXPECT_EQ(reset.wrong, Mask::filled(4, 255));
    EXPECT_EQ(reset.cellsDone, 0);
    EXPECT_EQ(reset.score, 0);
    EXPECT_EQ(reset.mistakes, 0);
    EXPECT_EQ(reset.elapsedMs, 0);
    EXPECT_EQ(reset.bucketsLeft, 3);
    EXPECT_FALSE(reset.viewScale.has_value());
    EXPECT_NE(reset.runId, "r1");
    EXPECT_EQ(reset.cellCount, 4);
    EXPECT_EQ(reset.fingerprint, run.fingerprint);
    EXPECT_EQ(reset.finishedRunId, "r1");
    EXPECT_EQ(reset.timesFinished, 1);
    EXPECT_EQ(reset.bestStars, 2);
    EXPECT_EQ(reset.lastMistakes, 2);

    // Not resumable until something is painted again: the library offers the last started one.
    ASSERT_TRUE(state.resumableEntry().has_value());
    EXPECT_EQ(state.resumableEntry()->first, "last");
    // copyWith on a record takes both masks first, then the fields to change. Once one cell is
    // painted, "a" is started again and wins as the last played.
    store->save("a", reset.copyWith(Mask({1, 0, 0, 0}), reset.wrong, {.cellsDone = 1}));
    EXPECT_EQ(store->state().resumableEntry()->first, "a");

    const std::int64_t revision = storage->revision();
    // Resetting an id that is not stored throws nothing and writes nothing.
    store->resetForReplay("unknown");
    EXPECT_EQ(storage->revision(), revision);
}

TEST_F(ProgressStoreTest, ReadsTheStoredProgress) {
    ProgressState stored;
    stored.byId = {{"a", startedRecord(4, 2)}};
    stored.lastPlayedId = "a";
    stored.countDate = "2026-01-05";
    stored.paintedToday = 3;
    stored.dailyDoneOn = "2026-01-05";
    stored.streak = 4;
    stored.longestStreak = 6;
    stored.bonusStars = 9;
    storage->update("progress", stored.toJson());
    // Opening on the stored countDate triggers no rollover, so the state is read back exactly as
    // stored.
    EXPECT_EQ(openOn("2026-01-05")->state(), stored);
}

// The text of a run id before its first dash is the time in microseconds since the epoch; the
// check allows 5 seconds of difference from the clock. Two calls made back to back still give
// different ids.
TEST(RunId, IdsAreUniqueAndStartWithTheTime) {
    const std::string first = newRunId();
    const std::string second = newRunId();
    EXPECT_NE(first, second);
    const auto dash = first.find('-');
    ASSERT_NE(dash, std::string::npos);
    const long long micros = std::stoll(first.substr(0, dash));
    EXPECT_NEAR(static_cast<double>(micros) / 1e6, static_cast<double>(QDateTime::currentSecsSinceEpoch()),
                5.0);
}

}  // namespace
}  // namespace tinterra

/*
 * Tests that the current day key changes 50 ms after local midnight, driven by a manual clock
 * whose scheduled calls run only when the test advances it. Each test builds a CurrentDay over
 * that clock and checks the key, the count of changed signals, the number of pending timers and
 * the next due time. The last test wires the day into a StateContainer over in-memory storage and
 * checks that stored progress rolls over once midnight passes while the container stays open.
 */
#include "state/current_day.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;

// Builds a local date and time; seconds and milliseconds default to zero, so most cases give only
// hour and minute.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

TEST(CurrentDay, MovesOnFiftyMillisecondsAfterMidnight) {
    auto clock = std::make_shared<ManualLocalClock>(at(2026, 1, 5, 23, 59, 59));
    CurrentDay day(clock);
    QSignalSpy changed(&day, &CurrentDay::changed);
    EXPECT_EQ(day.key(), "2026-01-05");
    EXPECT_EQ(clock->nextDue(), at(2026, 1, 6, 0, 0, 0, 50));

    // 23:59:59 plus 1049 ms is 00:00:00.049, one millisecond short of the due time, so the key
    // must not move yet.
    clock->advance(1049ms);
    EXPECT_EQ(day.key(), "2026-01-05");
    clock->advance(1ms);
    EXPECT_EQ(day.key(), "2026-01-06");
    EXPECT_EQ(changed.count(), 1);
    // After firing, the timer is rescheduled for the next midnight rather than added to, leaving
    // exactly one pending call.
    EXPECT_EQ(clock->pendingCalls(), 1u);
    EXPECT_EQ(clock->nextDue(), at(2026, 1, 7, 0, 0, 0, 50));

    // Two full days pass two more due times, so the timer fires twice: the key reaches the 8th and
    // the signal count goes from 1 to 3.
    clock->advance(48h);
    EXPECT_EQ(day.key(), "2026-01-08");
    EXPECT_EQ(changed.count(), 3);
}

TEST(CurrentDay, FollowsMonthYearAndLeapDayBoundaries) {
    const std::vector<std::pair<QDateTime, std::string>> cases = {
        {at(2025, 12, 31, 23, 0), "2026-01-01"},
        {at(2024, 2, 28, 23, 0), "2024-02-29"},
        {at(2024, 2, 29, 23, 0), "2024-03-01"},
        {at(2026, 4, 30, 23, 0), "2026-05-01"},
    };
    for (const auto& [start, next] : cases) {
        auto clock = std::make_shared<ManualLocalClock>(start);
        CurrentDay day(clock);
        // 23:00 plus one hour and 50 ms lands exactly on the next day's due time, so each case
        // checks the day after a month end, a year end or a leap February.
        clock->advance(1h + 50ms);
        EXPECT_EQ(day.key(), next) << start.toString().toStdString();
    }
}

TEST(CurrentDay, RefreshCatchesUpAfterASuspendAndReschedulesOnce) {
    auto clock = std::make_shared<ManualLocalClock>(at(2026, 3, 10, 12, 0));
    CurrentDay day(clock);
    QSignalSpy changed(&day, &CurrentDay::changed);

    day.refresh();  // same day: nothing to tell, still one timer
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clock->pendingCalls(), 1u);

    // jumpTo moves the time without running due calls, as a suspended machine would.
    clock->jumpTo(at(2026, 3, 12, 9, 0));  // the timer never ran while the machine slept
    day.refresh();
    EXPECT_EQ(day.key(), "2026-03-12");
    // Two days passed, but refresh emits once, with the key jumping straight to the 12th.
    EXPECT_EQ(changed.count(), 1);
    // The old timer is replaced, not joined by a second one.
    EXPECT_EQ(clock->pendingCalls(), 1u);
    EXPECT_EQ(clock->nextDue(), at(2026, 3, 13, 0, 0, 0, 50));
}

TEST(CurrentDay, GoingAwayCancelsTheTimer) {
    auto clock = std::make_shared<ManualLocalClock>(at(2026, 3, 10, 12, 0));
    { CurrentDay day(clock); }
    // Destruction removes the scheduled call, so advancing past midnight afterwards runs nothing
    // against the destroyed object.
    EXPECT_EQ(clock->pendingCalls(), 0u);
    clock->advance(24h);  // nothing runs on a destroyed day
}

TEST(CurrentDay, TheProgressRollsOverWhenTheGameStaysOpenAcrossMidnight) {
    auto clock = std::make_shared<ManualLocalClock>(at(2026, 1, 5, 23, 58));
    auto storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    ProgressState stored;
    stored.countDate = "2026-01-05";
    stored.paintedToday = 2;
    stored.dailyDoneOn = "2026-01-04";
    stored.streak = 2;
    stored.longestStreak = 2;
    // The saved progress counts two paintings on the 5th and a daily finish on the 4th, so the
    // streak still holds before midnight.
    storage->update("progress", stored.toJson());

    StateContainer container(
        {localClockProvider.overrideWithValue(clock), appStorageProvider.overrideWithValue(storage)});
    std::vector<std::int64_t> paintedTodaySeen;
    // The listener records paintedToday each time a progress value is delivered; only the rollover
    // should reach it.
    Subscription subscription =
        container.listen(progressProvider, [&](const std::shared_ptr<ProgressStore>& store) {
            paintedTodaySeen.push_back(store->state().paintedToday);
        });
    const auto before = container.read(progressProvider);
    EXPECT_EQ(before->state().paintedToday, 2);
    EXPECT_EQ(before->state().streak, 2);

    // 23:58 plus three minutes is 00:01 on the 6th, past the 00:00:00.050 due time; flush then
    // lets the container deliver the change.
    clock->advance(3min);
    container.flush();
    const auto after = container.read(progressProvider);
    EXPECT_EQ(container.read(currentDayProvider)->key(), "2026-01-06");
    EXPECT_EQ(after->state().paintedToday, 0);
    EXPECT_EQ(after->state().streak, 0);  // the last daily finish is two days back now
    EXPECT_EQ(after->state().longestStreak, 2);
    // A single recorded 0 shows the listener did not fire for the initial value and fired once for
    // the rollover.
    EXPECT_EQ(paintedTodaySeen, std::vector<std::int64_t>{0});
}

}  // namespace
}  // namespace tinterra

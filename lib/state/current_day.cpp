/*
 * Tracks today's day key from a LocalClock, keeping one timer call pending for just after the next
 * local midnight and emitting changed when refresh finds a new key. The providers build the clock
 * and the CurrentDay and pass changed on to watchers.
 */
#include "state/current_day.h"

#include "state/day_key.h"

namespace tinterra {
namespace {

// After midnight, not at it: a timer that fires a little early must already see the new date.
constexpr std::chrono::milliseconds pastMidnight{50};

}  // namespace

const Provider<std::shared_ptr<LocalClock>> localClockProvider(
    "localClockProvider",
    [](Ref&) -> std::shared_ptr<LocalClock> { return std::make_shared<SystemLocalClock>(); });

const Provider<std::shared_ptr<CurrentDay>> currentDayProvider("currentDayProvider", [](Ref& ref) {
    auto day = std::make_shared<CurrentDay>(ref.watch(localClockProvider));
    // Watchers of this provider are told each time the day key changes.
    ref.notifyOn(day.get(), &CurrentDay::changed);
    return day;
});

CurrentDay::CurrentDay(std::shared_ptr<LocalClock> localClock)
    : clock(std::move(localClock)), today(todayKey(clock->now().date())) {
    scheduleNextMidnight();
}

CurrentDay::~CurrentDay() = default;

void CurrentDay::refresh() {
    std::string key = todayKey(clock->now().date());
    // Rescheduled before comparing, so an early or repeated call still leaves exactly one pending
    // call.
    scheduleNextMidnight();
    if (key == today) return;
    today = std::move(key);
    emit changed();
}

void CurrentDay::scheduleNextMidnight() {
    // The previous call is released before a new one is made.
    midnightCall.reset();
    const QDateTime now = clock->now();
    const QDateTime nextMidnight(now.date().addDays(1), QTime(0, 0));
    // Clamped at zero; at 23:59:59.980 this gives 20 ms, and the call comes 50 ms later still.
    const std::chrono::milliseconds untilMidnight{std::max<qint64>(0, now.msecsTo(nextMidnight))};
    midnightCall = clock->callAfter(untilMidnight + pastMidnight, [this] { refresh(); });
}

}  // namespace tinterra

#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/state_container.h"
#include "state/local_clock.h"

namespace tinterra {

// Today's day key, moved on 50 ms after every local midnight while the game is open and on
// every return to the foreground.
class CurrentDay : public QObject {
    Q_OBJECT

public:
    // Reads today's key and schedules the first midnight.
    explicit CurrentDay(std::shared_ptr<LocalClock> clock);
    ~CurrentDay() override;

    const std::string& key() const { return today; }

    // Sets the key to today's and schedules the next midnight; `changed` when the day moved on.
    void refresh();

signals:
    void changed();

private:
    void scheduleNextMidnight();

    std::shared_ptr<LocalClock> clock;
    std::string today;
    std::unique_ptr<ScheduledCall> midnightCall;
};

// The clock the day follows: the system's local time; tests override it with a ManualLocalClock.
extern const Provider<std::shared_ptr<LocalClock>> localClockProvider;

// The CurrentDay; watchers are told when the day key moves on. Dropping the entry cancels the
// midnight timer.
extern const Provider<std::shared_ptr<CurrentDay>> currentDayProvider;

}  // namespace tinterra

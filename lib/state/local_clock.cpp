/*
 * Wall-clock time and one-shot timers. SystemLocalClock reads the system clock and arms one
 * single-shot Qt timer per call. ManualLocalClock keeps its own time and a list of pending calls
 * that advance() runs in due order. In both, the returned ScheduledCall owns its call, and
 * destroying it cancels it.
 */
#include "state/local_clock.h"

#include <QTimer>
#include <algorithm>

namespace tinterra {
namespace {

class TimerCall final : public ScheduledCall {
public:
    TimerCall(std::chrono::milliseconds delay, std::function<void()> action) : timer(new QTimer) {
        // A coarse timer may be off by 5% of its interval: an hour on a day-long wait.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, std::move(action));
        timer->start(delay);
    }

    // The call is often cancelled from inside its own action (a new one is scheduled), while the
    // timer is still emitting: stop it now, delete it from the event loop.
    ~TimerCall() override {
        timer->stop();
        timer->deleteLater();
    }

private:
    QTimer* timer;
};

}  // namespace

QDateTime SystemLocalClock::now() const {
    return QDateTime::currentDateTime();
}

std::unique_ptr<ScheduledCall> SystemLocalClock::callAfter(std::chrono::milliseconds delay,
                                                           std::function<void()> action) {
    return std::make_unique<TimerCall>(delay, std::move(action));
}

// One call of the manual clock, owned by the pending list and watched weakly by its Handle;
// cancelled entries wait there until advance() sweeps them.
struct ManualLocalClock::Pending {
    QDateTime due;
    std::function<void()> action;
    bool cancelled = false;
};

class ManualLocalClock::Handle final : public ScheduledCall {
public:
    explicit Handle(std::weak_ptr<Pending> scheduled) : call(std::move(scheduled)) {}
    ~Handle() override {
        // Does nothing once neither the clock nor a running advance() holds the entry.
        if (auto pendingCall = call.lock()) pendingCall->cancelled = true;
    }

private:
    std::weak_ptr<Pending> call;
};

ManualLocalClock::ManualLocalClock(QDateTime start) : current(std::move(start)) {}

ManualLocalClock::~ManualLocalClock() = default;

std::unique_ptr<ScheduledCall> ManualLocalClock::callAfter(std::chrono::milliseconds delay,
                                                           std::function<void()> action) {
    auto call = std::make_shared<Pending>(Pending{current.addMSecs(delay.count()), std::move(action)});
    pending.push_back(call);
    return std::make_unique<Handle>(call);
}

void ManualLocalClock::advance(std::chrono::milliseconds step) {
    const QDateTime end = current.addMSecs(step.count());
    for (;;) {
        // Swept and searched again on each turn because an action may schedule or cancel calls; a
        // new call due by `end` runs in this same advance.
        std::erase_if(pending, [](const auto& call) { return call->cancelled; });
        const auto next = std::min_element(pending.begin(), pending.end(),
                                           [](const auto& a, const auto& b) { return a->due < b->due; });
        if (next == pending.end() || (*next)->due > end) break;
        // Taken out before it runs, so the action can push onto the vector freely.
        std::shared_ptr<Pending> call = *next;
        pending.erase(next);
        // Time never moves back: a call left overdue by jumpTo runs with now() unchanged. E.g. at
        // 23:59:00 a call after 60 s runs at 00:00:00; if it schedules one 30 s later, advance(2
        // min) runs that at 00:00:30 and ends at 00:01:00.
        current = std::max(current, call->due);
        call->action();
    }
    current = end;
}

void ManualLocalClock::jumpTo(QDateTime time) {
    current = std::move(time);
}

std::size_t ManualLocalClock::pendingCalls() const {
    return std::count_if(pending.begin(), pending.end(), [](const auto& call) { return !call->cancelled; });
}

QDateTime ManualLocalClock::nextDue() const {
    QDateTime earliest;
    for (const auto& call : pending)
        if (!call->cancelled && (!earliest.isValid() || call->due < earliest)) earliest = call->due;
    return earliest;
}

}  // namespace tinterra

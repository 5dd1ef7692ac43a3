#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tinterra {

// A one-shot call scheduled on a LocalClock; destroying it cancels the call.
class ScheduledCall {
public:
    virtual ~ScheduledCall() = default;
};

// Local wall-clock time and one-shot timers on it: what the day key and the midnight roll-over
// read, so that tests can move the time across midnight by hand.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    // The current local date and time.
    virtual QDateTime now() const = 0;
    // Runs `action` on the UI thread once `delay` has passed, unless the returned handle is gone.
    virtual std::unique_ptr<ScheduledCall> callAfter(std::chrono::milliseconds delay,
                                                     std::function<void()> action) = 0;
};

// The system's local time and precise Qt timers.
class SystemLocalClock final : public LocalClock {
public:
    QDateTime now() const override;
    std::unique_ptr<ScheduledCall> callAfter(std::chrono::milliseconds delay,
                                             std::function<void()> action) override;
};

// Time that moves only when told to; due calls run inside advance(), in the order of their
// due times, each with the clock set to its due time.
class ManualLocalClock final : public LocalClock {
public:
    explicit ManualLocalClock(QDateTime start);
    ~ManualLocalClock() override;

    QDateTime now() const override { return current; }
    std::unique_ptr<ScheduledCall> callAfter(std::chrono::milliseconds delay,
                                             std::function<void()> action) override;

    void advance(std::chrono::milliseconds step);
    // Sets the time without running the calls that became due (as after a suspend).
    void jumpTo(QDateTime time);
    // Calls scheduled and not yet run or cancelled.
    std::size_t pendingCalls() const;
    // When the earliest pending call is due; invalid when none is pending.
    QDateTime nextDue() const;

private:
    struct Pending;
    class Handle;
    QDateTime current;
    std::vector<std::shared_ptr<Pending>> pending;
};

}  // namespace tinterra

#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tinterra {

class LocalClock;
class ScheduledCall;

// One pending save at a time: the first change arms a one-shot timer, and changes that arrive
// while it runs neither restart nor delay it, so a stream of changes is saved once per delay.
class SaveThrottle {
public:
    SaveThrottle(LocalClock& clock, std::chrono::milliseconds delay, std::function<void()> save);
    ~SaveThrottle();

    void arm();
    void cancel();
    bool pending() const { return static_cast<bool>(timer); }

private:
    LocalClock& clock;
    std::chrono::milliseconds delay;
    std::function<void()> save;
    std::unique_ptr<ScheduledCall> timer;
};

}  // namespace tinterra

/*
 * arm schedules a one-shot save unless one is pending; the callback clears the timer before saving
 * so the save can re-arm, and cancel releases the pending call.
 */
#include "paint/save_throttle.h"

#include "state/local_clock.h"

namespace tinterra {

SaveThrottle::SaveThrottle(LocalClock& timerClock, std::chrono::milliseconds saveDelay,
                           std::function<void()> onSave)
    : clock(timerClock), delay(saveDelay), save(std::move(onSave)) {}

SaveThrottle::~SaveThrottle() = default;

void SaveThrottle::arm() {
    if (timer) return;
    timer = clock.callAfter(delay, [this] {
        timer.reset();
        save();
    });
}

void SaveThrottle::cancel() {
    timer.reset();
}

}  // namespace tinterra

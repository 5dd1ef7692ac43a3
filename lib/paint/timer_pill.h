#pragma once

#include <memory>

#include "controls/pill.h"
#include "paint/paint_style.h"

namespace tinterra {

class LocalClock;
class PaintController;
class ScheduledCall;
class StateContainer;

// The play time in the top bar: a timer icon and the controller's play time (the restored time
// plus the running stopwatch), read again every half second.
class TimerPill : public Pill {
    Q_OBJECT

public:
    TimerPill(StateContainer& container, const PaintController& controller, LocalClock& clock,
              QWidget* parent = nullptr, TopBarStyle style = {});
    ~TimerPill() override;

    // Reads the play time now.
    void refresh();

private:
    void scheduleNext();

    StateContainer& container;
    const PaintController& controller;
    LocalClock& clock;
    TopBarStyle look;
    std::unique_ptr<ScheduledCall> next;
};

}  // namespace tinterra

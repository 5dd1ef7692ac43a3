/*
 * Shows the controller's elapsed play time, formatted by the current localizations, and keeps it
 * current: the constructor reads it once and arms a self-renewing call on the given clock.
 */
#include "paint/timer_pill.h"

#include "app/localizations_provider.h"
#include "game/paint_controller.h"
#include "platform/state_container.h"
#include "state/local_clock.h"

namespace tinterra {

TimerPill::TimerPill(StateContainer& stateContainer, const PaintController& paintController,
                     LocalClock& timerClock, QWidget* parent, TopBarStyle barStyle)
    : Pill(parent),
      container(stateContainer),
      controller(paintController),
      clock(timerClock),
      look(std::move(barStyle)) {
    setIcon(paint_icons::timer, look.timerIcon, look.timerIconColour);
    refresh();
    scheduleNext();
}

TimerPill::~TimerPill() = default;

void TimerPill::refresh() {
    setLabel(container.read(localizationsProvider).duration(controller.elapsedMs()));
}

void TimerPill::scheduleNext() {
    // Each call re-arms the next one after look.timerRefresh, so the label is read again at that
    // interval.
    next = clock.callAfter(look.timerRefresh, [this] {
        refresh();
        scheduleNext();
    });
}

}  // namespace tinterra

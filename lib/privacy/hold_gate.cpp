/*
 * Turns a HoldButton's start and end signals into a timed gate. start schedules a call on the
 * clock after the grown-up hold duration and runs a frame ticker that sets the button's fill from
 * the elapsed time. cancel drops the call and empties the fill. The call emits passed unless the
 * gate was closed.
 */
#include "privacy/hold_gate.h"

#include "app/theme.h"
#include "privacy/hold_button.h"

namespace tinterra {

HoldGate::HoldGate(HoldButton* heldButton, std::shared_ptr<LocalClock> holdClock, FrameSource& frames,
                   QObject* parent)
    : QObject(parent),
      button(heldButton),
      clock(std::move(holdClock)),
      ticker(frames, [this](std::chrono::microseconds) { showProgress(); }) {
    connect(button, &HoldButton::holdStarted, this, &HoldGate::start);
    connect(button, &HoldButton::holdEnded, this, &HoldGate::cancel);
}

HoldGate::~HoldGate() = default;

void HoldGate::start() {
    if (timer || closed) return;
    since = clock->now();
    timer = clock->callAfter(theme::durations::grownUpHold, [this] {
        // The timer is cleared before emitting, so isHolding is already false for handlers of
        // passed.
        timer.reset();
        ticker.stop();
        if (!closed) emit passed();
    });
    ticker.start();
}

void HoldGate::cancel() {
    timer.reset();
    ticker.stop();
    button->setProgress(0);
}

void HoldGate::close() {
    closed = true;
    cancel();
}

void HoldGate::showProgress() {
    if (!timer) return;
    const double held = static_cast<double>(since.msecsTo(clock->now()));
    button->setProgress(held / static_cast<double>(theme::durations::grownUpHold.count()));
}

}  // namespace tinterra

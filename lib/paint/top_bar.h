#pragma once

#include <QWidget>
#include <functional>

#include "paint/paint_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class LocalClock;
class PaintController;
class RoundTool;
class ScorePill;
class StateContainer;
class TimerPill;

// The paint screen's top bar: the round back button, then the play time and the score centred
// in the rest of the width. The score pill follows the controller's multiplier by itself; the
// screen feeds it the shown score and its bumps.
class TopBar : public QWidget {
    Q_OBJECT

public:
    TopBar(StateContainer& container, FrameSource& frames, LocalClock& clock, PaintController& controller,
           std::function<void()> onBack, QWidget* parent = nullptr, TopBarStyle style = {});

    RoundTool* backButton() const { return back; }
    TimerPill* timerPill() const { return timer; }
    ScorePill* scorePill() const { return score; }

private:
    void applyTexts();

    StateContainer& container;
    PaintController& controller;
    RoundTool* back;
    TimerPill* timer;
    ScorePill* score;
};

}  // namespace tinterra

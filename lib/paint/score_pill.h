#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/animated_value.h"
#include "paint/paint_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class RollingNumber;
class StateContainer;

// The score in the top bar: a star and the shown score as a rolling number on a yellow glass
// pill, followed by a "×2" or "×3" badge while the combo multiplies the points. It bumps (grows
// by 18 % and back) whenever points land.
class ScorePill : public QWidget {
    Q_OBJECT

public:
    ScorePill(StateContainer& container, FrameSource& frames, QWidget* parent = nullptr,
              TopBarStyle style = {});
    ~ScorePill() override;

    void setScore(std::int64_t score);
    std::int64_t score() const { return shownScore; }
    // Points landed: the pill bumps.
    void bump();
    // 1, 2 or 3; the badge shows from 2, growing in unless `animate` is false.
    void setMultiplier(int multiplier, bool animate = true);
    int multiplier() const { return multiplierValue; }

    // The pill's scale about its centre now: 1 at rest, up to 1.18 during a bump.
    double bumpScale() const;
    // The badge as shown: its text and colour, and how far it has grown in (0 gone .. 1).
    QString badgeText() const;
    QColor badgeColour() const;
    double badgeAmount() const;
    RollingNumber* number() const { return digits; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF pillSize() const;
    QSizeF badgeSize(int multiplier) const;
    void startTicking();
    void tick();

    StateContainer& container;
    FrameSource& frames;
    TopBarStyle look;
    FrameTicker ticker;
    RollingNumber* digits;
    std::int64_t shownScore = 0;
    int multiplierValue = 1;
    int badgeMultiplier = 1;  // the badge drawn, which stays while it shrinks away
    AnimatedValue badgeIn;
    std::optional<std::int64_t> bumpStartMicros;
};

}  // namespace tinterra

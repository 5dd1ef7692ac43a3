#pragma once

#include <QDateTime>
#include <QObject>
#include <memory>

#include "platform/frame_ticker.h"
#include "state/local_clock.h"

namespace tinterra {

class HoldButton;

// The grown-ups' gate on a HoldButton: held for two seconds (pointer, Space or Enter) it is
// passed; let go sooner and the next hold starts from zero. While held, the button fills with
// the hold's progress, drawn on `frames`. The hold runs on `clock`.
class HoldGate : public QObject {
    Q_OBJECT

public:
    HoldGate(HoldButton* button, std::shared_ptr<LocalClock> clock, FrameSource& frames,
             QObject* parent = nullptr);
    ~HoldGate() override;

    // start() begins the hold unless one runs or the gate is closed; cancel() stops it.
    void start();
    void cancel();
    // Once closed the gate no longer starts or passes (its screen is going).
    void close();
    bool isHolding() const { return timer != nullptr; }

signals:
    void passed();

private:
    void showProgress();

    HoldButton* button;
    std::shared_ptr<LocalClock> clock;
    std::unique_ptr<ScheduledCall> timer;
    QDateTime since;
    FrameTicker ticker;
    bool closed = false;
};

}  // namespace tinterra

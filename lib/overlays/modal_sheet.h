#pragma once

#include "app/theme.h"
#include "overlays/modal_overlay.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// A panel that slides up from the bottom of the window over a scrim: at most `maxHeightFraction`
// of the window's height (its content scrolls beyond that), full width up to `maxWidth`, with
// rounded top corners and a drag handle that follows the finger down and closes the sheet when
// let go far enough.
class ModalSheet : public ModalOverlay {
    Q_OBJECT

public:
    ModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content,
               int maxWidth = theme::metrics::sheetMaxWidth, double maxHeightFraction = 1.0);

protected:
    QRect restingPanelRect(const QRect& area) const override;
    QPoint panelOffset(const QRect& resting, double shown) const override;
    bool fadesPanel() const override { return false; }

private:
    void followHandle(int distance);
    void releaseHandle(int distance);

    int widest;
    double tallestFraction;
    int pulledDown = 0;
};

// Opens `content` in a sheet over the window holding `anchor`; null when there is no anchor.
// The sheet owns the content and deletes itself once dismissed.
ModalSheet* showModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content,
                           QWidget* initialFocus = nullptr, int maxWidth = theme::metrics::sheetMaxWidth,
                           double maxHeightFraction = 1.0);

}  // namespace tinterra

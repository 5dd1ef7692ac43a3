#pragma once

#include "app/theme.h"
#include "overlays/modal_overlay.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// A panel that slides up from the bottom of the window over a scrim: at most 80 % of the
// window's height (its content scrolls beyond that), full width up to `maxWidth`, with rounded
// top corners and a drag handle.
class ModalSheet : public ModalOverlay {
    Q_OBJECT

public:
    ModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content,
               int maxWidth = theme::metrics::sheetMaxWidth);

protected:
    QRect restingPanelRect(const QRect& area) const override;
    QPoint panelOffset(const QRect& resting, double shown) const override;
    bool fadesPanel() const override { return false; }

private:
    int widest;
};

// Opens `content` in a sheet over the window holding `anchor`; null when there is no anchor.
// The sheet owns the content and deletes itself once dismissed.
ModalSheet* showModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content,
                           QWidget* initialFocus = nullptr, int maxWidth = theme::metrics::sheetMaxWidth);

}  // namespace tinterra

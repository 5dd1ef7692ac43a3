#pragma once

#include "overlays/modal_overlay.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// A card in the middle of the window over a scrim: at most 560 pixels wide and never closer than
// a margin to the window's edges; the content scrolls when it is taller than the room, the
// footer (the dialog's actions) stays in view below it.
class ModalDialog : public ModalOverlay {
    Q_OBJECT

public:
    ModalDialog(QWidget* anchor, FrameSource& frames, QWidget* content, QWidget* footer = nullptr);

protected:
    QRect restingPanelRect(const QRect& area) const override;
    QPoint panelOffset(const QRect& resting, double shown) const override;
    bool fadesPanel() const override { return true; }
};

// Opens `content` (and `footer`, may be null) in a dialog over the window holding `anchor`;
// null when there is no anchor. The dialog owns both and deletes itself once dismissed.
ModalDialog* showModalDialog(QWidget* anchor, FrameSource& frames, QWidget* content,
                             QWidget* footer = nullptr, QWidget* initialFocus = nullptr);

}  // namespace tinterra

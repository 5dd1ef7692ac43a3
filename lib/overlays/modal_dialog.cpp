/*
 * Lays a modal overlay's panel out as a centred card: ModalOverlay runs the show and hide
 * animation and asks this class for the settled rectangle and for a downward offset that shrinks
 * to nothing as the panel comes in, and the panel fades as it moves.
 */
#include "overlays/modal_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/theme.h"

namespace tinterra {

ModalDialog::ModalDialog(QWidget* anchor, FrameSource& frames, QWidget* content, QWidget* footer)
    : ModalOverlay(anchor, OverlayPanel::Shape::dialog, content, footer, frames) {}

QRect ModalDialog::restingPanelRect(const QRect& area) const {
    using namespace theme::metrics;
    // For example, a 400-wide area with a 16-pixel margin leaves 368, used if it is under
    // dialogMaxWidth; the max with 0 keeps tiny windows from giving a negative size.
    const int width = std::max(0, std::min(dialogMaxWidth, area.width() - 2 * overlayMargin));
    const int height = std::max(0, std::min(naturalPanelHeight(width), area.height() - 2 * overlayMargin));
    return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width,
            height};
}

QPoint ModalDialog::panelOffset(const QRect&, double shown) const {
    // At shown 0 the panel sits dialogRise lower, and at 1 it rests in place.
    return {0, static_cast<int>(std::lround((1 - shown) * theme::metrics::dialogRise))};
}

ModalDialog* showModalDialog(QWidget* anchor, FrameSource& frames, QWidget* content, QWidget* footer,
                             QWidget* initialFocus) {
    // With no anchor there is no window to hold the dialog, so the widgets handed over are deleted
    // here and null returned.
    if (!anchor) {
        delete content;
        delete footer;
        return nullptr;
    }
    auto* dialog = new ModalDialog(anchor, frames, content, footer);
    dialog->open(initialFocus);
    return dialog;
}

}  // namespace tinterra

/*
 * Deletes a window's modal overlays and snack bars at once, without letting them animate out.
 */
#include "overlays/window_overlays.h"

#include <QPointer>
#include <QWidget>
#include <vector>

#include "overlays/modal_overlay.h"
#include "overlays/snack_bar.h"

namespace tinterra {

void discardOverlaysOf(QWidget* window) {
    if (!window) return;
    std::vector<QPointer<QWidget>> overlays;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ModalOverlay*>(child) || qobject_cast<SnackBar*>(child))
            overlays.emplace_back(child);
    }
    // QPointers make any overlay already deleted during this loop read null, and deleting null
    // does nothing.
    for (const QPointer<QWidget>& overlay : overlays) delete overlay.data();
}

}  // namespace tinterra

#pragma once

class QWidget;

namespace tinterra {

// Deletes at once every overlay shown over `window` (dialogs, sheets, snack bars), open or on
// its way out. For whoever tears down what the overlays' content reads: they go first.
void discardOverlaysOf(QWidget* window);

}  // namespace tinterra

/*
 * A process-wide singleton that emits libraryFramePainted once, on the first reported Library
 * paint; later reports are ignored.
 */
#include "app/first_frame_notifier.h"

namespace tinterra {

FirstFrameNotifier& FirstFrameNotifier::instance() {
    static FirstFrameNotifier notifier;
    return notifier;
}

void FirstFrameNotifier::libraryPainted() {
    if (painted) return;
    painted = true;
    emit libraryFramePainted();
}

}  // namespace tinterra

/*
 * Reports the Library's first paint. expectFirstFrame arms a patience timer, and whichever comes
 * first, the paint or the timer, emits settled once through settle.
 */
#include "platform/first_frame_notifier.h"

#include <qcoro/qcorosignal.h>

#include <QTimer>

namespace tinterra {

FirstFrameNotifier& FirstFrameNotifier::instance() {
    static FirstFrameNotifier notifier;
    return notifier;
}

void FirstFrameNotifier::expectFirstFrame(std::chrono::milliseconds patience) {
    if (painted) return;
    waiting = true;
    QTimer::singleShot(patience, this, &FirstFrameNotifier::settle);
}

void FirstFrameNotifier::libraryPainted() {
    if (painted) return;
    painted = true;
    emit libraryFramePainted();
    settle();
}

void FirstFrameNotifier::settle() {
    if (!waiting) return;
    waiting = false;
    emit settled();
}

QCoro::Task<void> FirstFrameNotifier::startupSettled() {
    // Without an armed wait no settled signal is due, so awaiting one here would hang.
    if (!waiting) co_return;
    co_await qCoro(this, &FirstFrameNotifier::settled);
}

}  // namespace tinterra

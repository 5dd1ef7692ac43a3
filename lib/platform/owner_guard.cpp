/*
 * Starts a guarded coroutine and, after each await, resumes it or destroys its frame depending on
 * whether its owner still exists.
 */
#include "platform/owner_guard.h"

namespace tinterra {

void GuardedTask::start(QObject* owner, std::shared_ptr<void> body, Completion<void> done) && {
    // The handle is emptied first, so the task's destructor leaves the running frame alone.
    const Handle started = std::exchange(handle, {});
    promise_type& promise = started.promise();
    promise.owner = owner;
    promise.body = std::move(body);
    promise.done = std::move(done);
    started.resume();
}

void detail::continueOrStop(GuardedTask::Handle body) {
    if (body.promise().ownerAlive()) {
        body.resume();
    } else {
        body.destroy();
    }
}

}  // namespace tinterra

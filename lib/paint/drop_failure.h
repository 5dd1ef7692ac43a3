#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace tinterra {

// Runs `task` to its end while holding `keepAlive`, and drops its failure: for work started
// without waiting whose owner reports failures by itself (the save's status, the archive's).
inline QCoro::Task<void> dropFailure(std::shared_ptr<const void> keepAlive, QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Reported by the owner.
    }
    keepAlive.reset();
}

}  // namespace tinterra

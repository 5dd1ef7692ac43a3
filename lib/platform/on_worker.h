#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <optional>

namespace tinterra {

// What work on a worker returned, or the exception it threw.
template <typename T>
struct WorkOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
WorkOutcome<T> outcomeOf(const std::function<T()>& work) {
    WorkOutcome<T> outcome;
    try {
        outcome.value.emplace(work());
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// Starts `work` on a thread of `pool` and keeps its outcome for resultOf(). The work must not
// touch anything that may be gone by the time it runs: it gets copies, not `this`.
template <typename T>
QFuture<WorkOutcome<T>> startOnWorker(QThreadPool* pool, std::function<T()>&& work) {
    return QtConcurrent::run(pool, [work = std::move(work)] { return outcomeOf(work); });
}

// Resumes on the calling thread with what the work returned, or throws what it threw.
template <typename T>
QCoro::Task<T> resultOf(QFuture<WorkOutcome<T>> started) {
    WorkOutcome<T> outcome = co_await started;
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

// Runs `work` on a thread of `pool` and resumes with its result (or its exception) on the
// calling thread.
template <typename T>
QCoro::Task<T> onWorker(QThreadPool* pool, std::function<T()>&& work) {
    return resultOf(startOnWorker(pool, std::move(work)));
}

}  // namespace tinterra

#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/errors.h"

// Work goes to Qt's thread pools through these, never straight through QThreadPool::start or
// QtConcurrent: they tell ThreadSanitizer of the handoffs to and from the worker, which Qt's own
// locks make safe but which it cannot see (Qt is not built with it) and would take for races.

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

// A pool of threads of its own, for work that must not queue behind Qt's shared pool (which Qt's
// own painting waits on). It is never destroyed; its work ends with endLastingPools.
QThreadPool* newLastingPool(int maxThreads);

// Drops the work the lasting pools have not started and waits up to `patienceMs` (-1: for ever)
// for the work they run; false when some still runs. For the program's end, once the game is
// gone and before Qt goes: nothing may run on while the program's statics go (a thumbnail
// decoding then crashes the exit).
bool endLastingPools(int patienceMs = -1);

// Runs `job` on a thread of `pool`. The job must not touch anything that may be gone by the
// time it runs: it gets copies, not `this`.
void startOnPool(QThreadPool* pool, std::function<void()> job);

namespace detail {

// Everything written before handOver(key) on one thread is seen after takeOver(key) on another.
void handOver(const void* key);
void takeOver(const void* key);

// The outcome of handed work, and the future that tells when it is there.
template <typename T>
class Handback {
public:
    Handback() {
        promise.start();
        finished = promise.future();
    }

    void settle(WorkOutcome<T> reached) {
        outcome = std::move(reached);
        ran = true;
        handOver(this);
        promise.finish();
    }
    void dropUnrun() {
        handOver(this);
        promise.finish();
    }

    QFuture<void> finished;
    WorkOutcome<T> outcome;
    bool ran = false;

private:
    QPromise<void> promise;
};

// The work as the other thread gets it: run once, or, dropped unrun, settled as not run.
template <typename T>
class Runner {
public:
    Runner(std::shared_ptr<Handback<T>> handback, std::function<T()> toDo)
        : back(std::move(handback)), work(std::move(toDo)) {}
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() {
        if (!ran) back->dropUnrun();
    }

    void run() {
        if (ran) return;
        ran = true;
        const std::function<T()> job = std::move(work);  // its captures go here, on this thread
        back->settle(outcomeOf(job));
    }

private:
    std::shared_ptr<Handback<T>> back;
    std::function<T()> work;
    bool ran = false;
};

template <typename T>
QCoro::Task<std::optional<T>> awaitHandback(std::shared_ptr<Handback<T>> back) {
    QFuture<void> finished = back->finished;
    co_await finished;
    takeOver(back.get());
    if (back->outcome.error) std::rethrow_exception(back->outcome.error);
    std::optional<T> value;
    if (back->ran) value = std::move(back->outcome.value);
    co_return value;
}

template <typename T>
QCoro::Task<T> requireRan(QCoro::Task<std::optional<T>> outcome) {
    std::optional<T> value = co_await std::move(outcome);
    if (!value) throw StateError("The work was dropped before it ran");
    T result = std::move(*value);
    co_return result;
}

}  // namespace detail

// Work made on one thread to run once on another, whose result the first thread awaits.
template <typename T>
class HandedWork {
public:
    explicit HandedWork(std::function<T()> work)
        : back(std::make_shared<detail::Handback<T>>()),
          runner(std::make_shared<detail::Runner<T>>(back, std::move(work))) {}

    // The call that runs the work, for the other thread (reached through startOnPool); taken
    // once. Dropped without being called, the work counts as not run.
    std::function<void()> takeJob() {
        return [taken = std::move(runner)] { taken->run(); };
    }

    // Resumes on the awaiting thread once the job ran or was dropped: the work's result, what it
    // threw rethrown, or nothing when it never ran.
    QCoro::Task<std::optional<T>> result() const { return detail::awaitHandback(back); }

private:
    std::shared_ptr<detail::Handback<T>> back;
    std::shared_ptr<detail::Runner<T>> runner;
};

// Runs `work` on a thread of `pool` and resumes with its result (or its exception) on the
// calling thread.
template <typename T>
QCoro::Task<T> onWorker(QThreadPool* pool, std::function<T()>&& work) {
    HandedWork<T> handed(std::move(work));
    startOnPool(pool, handed.takeJob());
    return detail::requireRan(handed.result());
}

}  // namespace tinterra

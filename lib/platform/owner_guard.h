#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/completion.h"

namespace tinterra {

// A coroutine that works for a widget (or another QObject that can be destroyed under it): it
// runs only while its owner exists. After every co_await the owner is checked before the body
// goes on; once the owner is gone, the body is not resumed at all: its frame is destroyed where
// it waits (its locals are destroyed, no catch block and no line after the co_await runs).
// Only tasks can be awaited in it (QCoro::Task<T>, named: see the README on coroutines).
//
// Made only by runGuarded() or guardedTask(), which start it; called directly, it never runs.
class GuardedTask {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    GuardedTask(GuardedTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    GuardedTask(const GuardedTask&) = delete;
    GuardedTask& operator=(const GuardedTask&) = delete;
    GuardedTask& operator=(GuardedTask&&) = delete;
    ~GuardedTask() {
        if (handle) handle.destroy();  // never started
    }

    // Runs the body for `owner` (checked at every wait) and keeps `body` (the callable whose
    // call made this coroutine, with its captures) alive until the coroutine ends. `done`
    // completes when the body returns or is stopped, and fails with what the body throws.
    void start(QObject* owner, std::shared_ptr<void> body, Completion<void> done) &&;

private:
    explicit GuardedTask(Handle started) : handle(started) {}

    Handle handle;
};

namespace detail {

// What an awaited task handed over, and the body waiting for it.
template <typename T>
struct Handoff {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;
    GuardedTask::Handle body;
    bool suspending = false;  // still inside the body's await_suspend
    bool settled = false;
};

// Resumes the body if its owner still exists, or destroys its frame.
void continueOrStop(GuardedTask::Handle body);

template <typename T>
QCoro::Task<void> relay(QCoro::Task<T> task, std::shared_ptr<Handoff<T>> handoff) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            handoff->value.emplace();
        } else {
            handoff->value.emplace(co_await task);
        }
    } catch (...) {
        handoff->error = std::current_exception();
    }
    handoff->settled = true;
    if (!handoff->suspending) continueOrStop(handoff->body);
}

template <typename T>
class GuardedAwaiter {
public:
    explicit GuardedAwaiter(QCoro::Task<T>&& awaited)
        : task(std::move(awaited)), handoff(std::make_shared<Handoff<T>>()) {}

    bool await_ready() const noexcept { return false; }

    bool await_suspend(GuardedTask::Handle body) {
        // Only locals from here on: the frame holding this awaiter may be destroyed below.
        const std::shared_ptr<Handoff<T>> shared = handoff;
        shared->body = body;
        shared->suspending = true;
        relay<T>(std::move(task), shared);
        shared->suspending = false;
        if (!shared->settled) return true;  // the relay continues the body later
        return !resumesNow(body);
    }

    T await_resume() {
        if (handoff->error) std::rethrow_exception(handoff->error);
        if constexpr (!std::is_void_v<T>) return std::move(*handoff->value);
    }

private:
    // For a task that ended at once: true to go on now; else the body was stopped.
    static bool resumesNow(GuardedTask::Handle body);

    QCoro::Task<T> task;
    std::shared_ptr<Handoff<T>> handoff;
};

}  // namespace detail

class GuardedTask::promise_type {
public:
    GuardedTask get_return_object() noexcept { return GuardedTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    template <typename T>
    detail::GuardedAwaiter<T> await_transform(QCoro::Task<T>&& task) {
        return detail::GuardedAwaiter<T>(std::move(task));
    }
    template <typename T>
    detail::GuardedAwaiter<T> await_transform(QCoro::Task<T>& task) {
        return detail::GuardedAwaiter<T>(std::move(task));
    }

    bool ownerAlive() const { return !owner.isNull(); }

    ~promise_type() {
        if (failure) {
            done.fail(failure);
        } else {
            done.complete();
        }
    }

private:
    friend class GuardedTask;

    QPointer<QObject> owner;
    std::shared_ptr<void> body;
    Completion<void> done;
    std::exception_ptr failure;
};

template <typename T>
bool detail::GuardedAwaiter<T>::resumesNow(GuardedTask::Handle body) {
    if (body.promise().ownerAlive()) return true;
    body.destroy();
    return false;
}

namespace detail {

template <typename Owner, typename Body>
Completion<void> startGuarded(Owner* owner, Body&& body) {
    static_assert(std::is_base_of_v<QObject, Owner>, "The owner of a guarded coroutine is a QObject");
    Completion<void> done;
    if (!owner) {
        done.complete();
        return done;
    }
    auto kept = std::make_shared<std::decay_t<Body>>(std::forward<Body>(body));
    GuardedTask task = (*kept)(QPointer<Owner>(owner));
    std::move(task).start(owner, std::move(kept), done);
    return done;
}

inline QCoro::Task<void> awaitGuarded(Completion<void> done) {
    co_await done;
}

}  // namespace detail

// Runs `body`, a coroutine returning GuardedTask, for `owner`, a widget:
//
//   runGuarded(this, [source](QPointer<AppRoot> self) -> GuardedTask {
//       auto refreshing = source->refreshCatalogue();
//       co_await std::move(refreshing);
//       self->showRefreshed();  // self is never null here
//   });
//
// The body gets the owner as a QPointer that is never null where the body runs: before its
// first wait and after each one, since a body whose owner is gone is stopped. It does not start
// when `owner` is null. What it throws is dropped; a body that cares catches it (its catch
// blocks run only while the owner exists, like the rest of it).
template <typename Owner, typename Body>
void runGuarded(Owner* owner, Body&& body) {
    detail::startGuarded(owner, std::forward<Body>(body));
}

// The same, as a task for a caller that waits for the body: it ends when the body returns or
// is stopped, and fails with what the body throws.
template <typename Owner, typename Body>
QCoro::Task<void> guardedTask(Owner* owner, Body&& body) {
    return detail::awaitGuarded(detail::startGuarded(owner, std::forward<Body>(body)));
}

}  // namespace tinterra

#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace tinterra {

// Thrown by OwnerGuard when the object a coroutine works for was destroyed while it waited. It
// is not an Error on purpose: a `catch (const Error&)` in the coroutine must not stop it.
// Code that catches everything must rethrow it.
class OwnerGone : public std::exception {
public:
    const char* what() const noexcept override { return "Owner was destroyed"; }
};

namespace detail {

template <typename T>
QCoro::Task<T> awaitWhileAlive(QPointer<QObject> owner, QCoro::Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        co_await task;
        if (!owner) throw OwnerGone();
    } else {
        T result = co_await task;
        if (!owner) throw OwnerGone();
        co_return result;
    }
}

}  // namespace detail

// Checks, after each wait, that the owner of a coroutine still exists. `co_await guard(task)`
// awaits the task and then throws OwnerGone if the owner is gone, so the code after it (which
// may touch the owner) never runs. A failure of the task itself passes through unchanged.
class OwnerGuard {
public:
    explicit OwnerGuard(QObject* owner) : guarded(owner) {}

    bool alive() const { return !guarded.isNull(); }

    void check() const {
        if (!alive()) throw OwnerGone();
    }

    template <typename T>
    QCoro::Task<T> operator()(QCoro::Task<T>&& task) const {
        return detail::awaitWhileAlive<T>(guarded, std::move(task));
    }

private:
    QPointer<QObject> guarded;
};

// Runs a coroutine on behalf of `owner` (a screen, a widget, a store). `body` receives the guard
// and wraps every wait in it; once the owner is destroyed, the coroutine stops at its next wait.
// If the owner is already gone, `body` is not started. A failure of `body` goes to `onError`
// while the owner lives and is dropped otherwise (nothing escapes to the event loop).
//
//   runGuarded(this, [this](OwnerGuard guard) -> QCoro::Task<> {
//       co_await guard(source.refreshCatalogue());
//       showRefreshed();  // only reached while `this` exists
//   }, [this](std::exception_ptr) { showOfflineNote(); });
//
// The body (and what it captures) is kept alive until the coroutine ends.
void runGuarded(QObject* owner, std::function<QCoro::Task<void>(OwnerGuard)> body,
                std::function<void(std::exception_ptr)> onError = {});

}  // namespace tinterra

#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace tinterra {

namespace detail {

// Waiters are resumed from the event loop, never inside complete()/fail(): whoever settles a
// completion (a container in its destructor, a finishing operation) is not re-entered by the
// code that was waiting.
inline void resumeLater(std::coroutine_handle<> waiter) {
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    } else {
        waiter.resume();
    }
}

}  // namespace detail

// A one-shot result that any number of coroutines can await; every waiter gets a copy of the
// value or the same failure. Copies of a Completion share one state (it is a handle). Settling
// twice keeps the first outcome.
template <typename T>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
        bool done() const { return value.has_value() || error != nullptr; }
    };

public:
    template <typename U = T>
    requires(!std::is_void_v<U>) void complete(U value) {
        if (state->done()) return;
        state->value.emplace(std::move(value));
        wakeWaiters();
    }

    void complete() requires std::is_void_v<T> {
        if (state->done()) return;
        state->value.emplace();
        wakeWaiters();
    }

    void fail(std::exception_ptr error) {
        if (state->done() || !error) return;
        state->error = std::move(error);
        wakeWaiters();
    }

    bool isDone() const { return state->done(); }

    bool operator==(const Completion& other) const { return state == other.state; }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done(); }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() const {
                if (state->error) std::rethrow_exception(state->error);
                if constexpr (std::is_void_v<T>) {
                    return;
                } else {
                    return *state->value;
                }
            }
        };
        return Awaiter{state};
    }

private:
    void wakeWaiters() {
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto waiter : waiters) detail::resumeLater(waiter);
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

// `co_await yieldToEventLoop();` suspends until the event loop has run once, so that a result is
// never delivered inside the call that asked for it.
inline auto yieldToEventLoop() {
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { detail::resumeLater(waiter); }
        void await_resume() const noexcept {}
    };
    return Awaiter{};
}

}  // namespace tinterra

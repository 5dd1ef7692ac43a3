#pragma once

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace tinterra::testing {

// Runs the event loop until `done` holds or a watchdog of a few seconds runs out; returns
// whether `done` held. Async tests fail instead of hanging.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds watchdog = std::chrono::seconds(5)) {
    QDeadlineTimer deadline(watchdog);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Strips the bidirectional isolates that wrap inserted values, to compare texts as read.
inline QString plain(QString text) {
    for (char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
    return text;
}

// Lets the event loop run the work already posted (flushes, resumptions), a few rounds.
inline void settleEvents() {
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
}

// The outcome of a task, filled in when it finishes.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        outcome->value.emplace(co_await task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

// Starts observing `task`; the returned outcome fills in when the task finishes.
template <typename T>
std::shared_ptr<Outcome<T>> observe(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    capture<T>(std::move(task), outcome);
    return outcome;
}

// The message of a stored failure, or "" when there is none.
inline std::string messageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown";
    }
}

}  // namespace tinterra::testing

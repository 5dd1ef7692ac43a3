#pragma once

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tinterra::testing {

template <typename T>
struct TaskOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<void> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
    if (outcome->loop) outcome->loop->quit();
}

// Runs the event loop until the task ends and returns its outcome; a watchdog ends a task that
// hangs (the outcome then has finished == false).
template <typename T>
std::shared_ptr<TaskOutcome<T>> runTask(QCoro::Task<T> task,
                                        std::chrono::milliseconds watchdog = std::chrono::seconds(30)) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    QEventLoop loop;
    outcome->loop = &loop;
    driveTask<T>(std::move(task), outcome);
    if (!outcome->finished) {
        QTimer::singleShot(watchdog, &loop, &QEventLoop::quit);
        loop.exec();
    }
    outcome->loop = nullptr;
    return outcome;
}

// The value of a task that must succeed.
template <typename T>
T awaitValue(QCoro::Task<T> task) {
    auto outcome = runTask(std::move(task));
    if (!outcome->finished) throw std::runtime_error("watchdog: the task did not finish");
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// The message of the error a task ends with; "" when it succeeds, "(hung)" when it hangs.
template <typename Error, typename T>
std::string awaitError(QCoro::Task<T> task) {
    auto outcome = runTask(std::move(task));
    if (!outcome->finished) return "(hung)";
    if (!outcome->error) return "";
    try {
        std::rethrow_exception(outcome->error);
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("(other error) ") + other.what();
    }
}

}  // namespace tinterra::testing

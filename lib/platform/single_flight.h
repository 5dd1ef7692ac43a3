#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/completion.h"

namespace tinterra {

namespace detail {

template <typename T>
QCoro::Task<T> awaitCompletion(Completion<T> done) {
    co_return co_await done;
}

// Runs one operation to its end and hands the outcome to everyone who joined. `release` runs
// before the waiters are woken, so a waiter that calls again starts a fresh run.
template <typename T>
QCoro::Task<void> runShared(std::function<QCoro::Task<T>()> operation, Completion<T> done,
                            std::function<void()> release) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await operation();
        } catch (...) {
            error = std::current_exception();
        }
        release();
        if (error) {
            done.fail(error);
        } else {
            done.complete();
        }
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await operation());
        } catch (...) {
            error = std::current_exception();
        }
        release();
        if (error) {
            done.fail(error);
        } else {
            done.complete(std::move(*value));
        }
    }
}

}  // namespace detail

// An operation that later callers join while it runs: run() starts `operation` only when no run
// is going; otherwise the caller waits for the running one and gets the same result or the same
// failure. Once a run has finished, the next call starts a new run. The run continues even if
// this object is destroyed; its callers still get its outcome. T must be copyable (every caller
// gets a copy) or void.
//
//   SingleFlight<Catalogue> firstLoad;
//   QCoro::Task<Catalogue> loadCatalogue() { return firstLoad.run([this] { return readAll(); }); }
template <typename T>
class SingleFlight {
public:
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> operation) {
        if (!*current) {
            Completion<T> done;
            *current = done;
            auto slot = current;
            detail::runShared<T>(std::move(operation), done, [slot, done] {
                if (*slot && **slot == done) slot->reset();
            });
            return detail::awaitCompletion(done);
        }
        return detail::awaitCompletion(**current);
    }

    bool running() const { return current->has_value(); }

private:
    std::shared_ptr<std::optional<Completion<T>>> current = std::make_shared<std::optional<Completion<T>>>();
};

// One SingleFlight per key (for example one download per path): callers with the same key join,
// different keys run independently.
template <typename Key, typename T>
class SingleFlightMap {
public:
    QCoro::Task<T> run(const Key& key, std::function<QCoro::Task<T>()> operation) {
        auto found = runs->find(key);
        if (found != runs->end()) return detail::awaitCompletion(found->second);
        Completion<T> done;
        runs->emplace(key, done);
        auto table = runs;
        detail::runShared<T>(std::move(operation), done, [table, key, done] {
            auto entry = table->find(key);
            if (entry != table->end() && entry->second == done) table->erase(entry);
        });
        return detail::awaitCompletion(done);
    }

    bool running(const Key& key) const { return runs->count(key) > 0; }

private:
    std::shared_ptr<std::map<Key, Completion<T>>> runs = std::make_shared<std::map<Key, Completion<T>>>();
};

}  // namespace tinterra

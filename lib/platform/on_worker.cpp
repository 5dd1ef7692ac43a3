/*
 * Starts work on thread pools and keeps a registry of lasting pools for shutdown. startOnPool
 * wraps a job in a self-deleting runnable and marks a handoff keyed by the runnable's address
 * before queueing it. The runnable's run marks the matching takeover on the worker, so
 * ThreadSanitizer sees the ordering Qt's own locking provides. Lasting pools are recorded under a
 * mutex so endLastingPools can clear them and wait on them.
 */
#include "platform/on_worker.h"

#include <QDeadlineTimer>
#include <QRunnable>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define TINTERRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TINTERRA_THREAD_SANITIZER 1
#endif
#endif

#if defined(TINTERRA_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace tinterra {

namespace {

// Made on the starting thread and deleted by the pool on the worker, after the job ran.
class HandedRunnable final : public QRunnable {
public:
    explicit HandedRunnable(std::function<void()> handed) : job(std::move(handed)) { setAutoDelete(true); }

    void run() override {
        detail::takeOver(this);
        job();
    }

private:
    std::function<void()> job;
};

}  // namespace

namespace {

struct LastingPools {
    std::mutex mutex;
    std::vector<QThreadPool*> pools;
};

LastingPools& lastingPools() {
    static auto* const made = new LastingPools;  // outlives every pool's threads
    return *made;
}

}  // namespace

QThreadPool* newLastingPool(int maxThreads) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(maxThreads);
    const std::lock_guard lock(lastingPools().mutex);
    lastingPools().pools.push_back(pool);
    return pool;
}

bool endLastingPools(int patienceMs) {
    std::vector<QThreadPool*> pools;
    {
        const std::lock_guard lock(lastingPools().mutex);
        // Copying lets the waits below run without holding the mutex; a pool made after this copy
        // is not waited on.
        pools = lastingPools().pools;
    }
    for (QThreadPool* pool : pools) pool->clear();
    // One deadline spans all pools: with 500 ms of patience, if the first pool takes 300 ms, the
    // next gets only about 200 ms. Forever yields -1, which waitForDone takes as no limit.
    const QDeadlineTimer deadline(patienceMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(patienceMs));
    for (QThreadPool* pool : pools)
        if (!pool->waitForDone(static_cast<int>(deadline.remainingTime()))) return false;
    return true;
}

void startOnPool(QThreadPool* pool, std::function<void()> job) {
    auto* runnable = new HandedRunnable(std::move(job));
    detail::handOver(runnable);
    pool->start(runnable);
}

#if defined(TINTERRA_THREAD_SANITIZER)
void detail::handOver(const void* key) {
    __tsan_release(const_cast<void*>(key));
}

void detail::takeOver(const void* key) {
    __tsan_acquire(const_cast<void*>(key));
}
#else
void detail::handOver(const void*) {}
void detail::takeOver(const void*) {}
#endif

}  // namespace tinterra

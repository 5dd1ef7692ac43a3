/*
 * Tests of onWorker, which runs a function on a QThreadPool and resumes the awaiting coroutine on
 * its own thread with the result or the thrown error. They also cover HandedWork, which splits
 * work into a job that can run anywhere and a result that is empty when the job is destroyed
 * unrun. Work dropped from a pool's queue fails its task instead of leaving it waiting. The
 * lasting pools are ended by endLastingPools, which drops queued work and waits for running work
 * within a limit.
 */
#include "platform/on_worker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::messageOf;
using testing::observe;
using testing::waitUntil;

// The task's result, noting the thread it resumed on.
QCoro::Task<std::string> resumed(QCoro::Task<std::string> running, QThread** where) {
    // If the awaited task fails, the exception leaves here and where is not set, which is why the
    // test checks the thread only on success.
    std::string value = co_await std::move(running);
    *where = QThread::currentThread();
    co_return value;
}

TEST(OnWorker, RunsOnAWorkerAndResumesOnTheCallingThreadWithTheResultOrTheFailure) {
    for (const bool fails : {false, true}) {
        // A fresh pool per pass; its destructor waits for its work at the end of each iteration.
        QThreadPool pool;
        std::thread::id ranOn;
        std::function<std::string()> work = [&ranOn, fails] {
            ranOn = std::this_thread::get_id();
            if (fails) throw FormatError("unreadable");
            return std::string(100000, 'x');  // on the heap: a handoff of real memory
        };
        QThread* resumedOn = nullptr;
        auto outcome = observe(resumed(onWorker(&pool, std::move(work)), &resumedOn));
        ASSERT_TRUE(waitUntil([&] { return outcome->finished; })) << fails;
        // The work ran off the test's thread in both passes.
        EXPECT_NE(ranOn, std::this_thread::get_id()) << fails;
        if (fails) {
            EXPECT_EQ(messageOf(outcome->error), "unreadable");
        } else {
            EXPECT_TRUE(outcome->value == std::string(100000, 'x'));
            EXPECT_EQ(resumedOn, QThread::currentThread());
        }
    }
}

TEST(HandedWork, ItsJobRunsWhereverItIsCalledAndADroppedJobLeavesNoResult) {
    for (const bool dropped : {false, true}) {
        // The job returns 7; the result is an optional that stays empty when the job never runs.
        HandedWork<int> handed([] { return 7; });
        std::function<void()> job = handed.takeJob();
        auto outcome = observe(handed.result());
        if (dropped) {
            // Destroying the only copy of the job must still finish the result, with no value
            // rather than an error.
            job = nullptr;
        } else {
            QThreadPool pool;
            startOnPool(&pool, std::move(job));
        }
        ASSERT_TRUE(waitUntil([&] { return outcome->finished; })) << dropped;
        ASSERT_FALSE(outcome->error) << messageOf(outcome->error);
        ASSERT_TRUE(outcome->value.has_value());
        EXPECT_EQ(*outcome->value, dropped ? std::nullopt : std::optional<int>(7));
    }
}

TEST(OnWorker, WorkThatNeverRunsFailsInsteadOfHanging) {
    QThreadPool pool;
    // With the single thread held by the blocking job, the next work waits in the queue where
    // clear() can drop it.
    pool.setMaxThreadCount(1);
    std::atomic<bool> blocking = true;
    startOnPool(&pool, [&blocking] {
        while (blocking) QThread::msleep(1);
    });
    std::function<int()> work = [] { return 1; };
    auto outcome = observe(onWorker(&pool, std::move(work)));
    pool.clear();  // the queued work is dropped unrun
    blocking = false;
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    EXPECT_EQ(messageOf(outcome->error), "The work was dropped before it ran");
}

// At the program's end the queued work of the lasting pools is dropped and the running work waited
// for, but never longer than the patience given.
TEST(LastingPools, EndingDropsQueuedWorkAndWaitsForRunningWorkOnlyAsLongAsAsked) {
    // A one-thread lasting pool, so the second job queues behind the first.
    QThreadPool* pool = newLastingPool(1);
    std::atomic<bool> blocking = true;
    std::atomic<bool> running = false;
    startOnPool(pool, [&] {
        running = true;
        while (blocking) QThread::msleep(1);
    });
    std::atomic<bool> queuedRan = false;
    startOnPool(pool, [&queuedRan] { queuedRan = true; });
    // Makes sure the first job holds the thread before ending, so the second is still queued.
    ASSERT_TRUE(waitUntil([&] { return running.load(); }));

    QElapsedTimer waited;
    waited.start();
    // The running job outlasts the 50 ms patience, so ending reports it did not finish; the bounds
    // below check it waited that long but did not hang.
    EXPECT_FALSE(endLastingPools(50)) << "the running work is still on";
    EXPECT_GE(waited.elapsed(), 50);
    EXPECT_LT(waited.elapsed(), 2000);

    blocking = false;
    // Once the running job can stop, ending with -1 waits for it and reports success.
    EXPECT_TRUE(endLastingPools(-1));
    EXPECT_FALSE(queuedRan) << "work not started when the program ended never runs";
}

}  // namespace
}  // namespace tinterra

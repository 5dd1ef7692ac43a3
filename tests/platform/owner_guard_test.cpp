/*
 * Tests of runGuarded and guardedTask, which run a coroutine body for a QObject owner and hand it
 * a QPointer to that owner. After each await the owner is checked. While it lives, the body goes
 * on with the result or the failure; once it is gone, the body is stopped where it waited, running
 * neither the rest nor its catch block, and its frame is destroyed. A body is not started for a
 * null owner, and guardedTask also returns a task that ends when the body ends or is stopped.
 */
#include "platform/owner_guard.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>

#include "platform/completion.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::waitUntil;

// Turns a Completion into a task so a body has something to await.
QCoro::Task<int> wait(Completion<int> gate) {
    co_return co_await gate;
}

// Destroys the owner and finishes without suspending, so the guard's check after the await meets
// an owner already gone.
QCoro::Task<int> destroyAtOnce(std::unique_ptr<QObject>* owner) {
    owner->reset();
    co_return 1;
}

// Notes when the coroutine's frame is destroyed, so a test can see that it ended.
struct FrameEnd {
    // Set by the destructor, which runs when the coroutine frame holding this object is destroyed,
    // whether the body ended or was stopped.
    bool* ended;
    ~FrameEnd() { *ended = true; }
};

// What a guarded body did: it waits for `gate`, then touches its owner; a failure of the wait
// goes to its catch block, which touches the owner too.
struct GuardedRun {
    Completion<int> gate;
    bool frameEnded = false;
    // Set only when the body went past its await with a result.
    bool wentOn = false;
    // Set only when the catch block ran.
    bool caught = false;
    int result = 0;
    std::string failure;

    // The lambda captures this, so the GuardedRun must live until frameEnded is set.
    void start(QObject* owner) {
        runGuarded(owner, [this](QPointer<QObject> self) -> GuardedTask {
            FrameEnd end{&frameEnded};
            try {
                auto waiting = wait(gate);
                result = co_await std::move(waiting);
                // Reached only while the owner survived the wait, so self is not null here.
                self->setObjectName("touched");
                wentOn = true;
            } catch (const Error& error) {
                self->setObjectName("caught");
                caught = true;
                failure = error.what();
            }
        });
    }
};

TEST(RunGuarded, GoesOnWhileTheOwnerLivesAndStopsWhereItWaitsOnceItIsGone) {
    struct Case {
        const char* name;
        bool ownerDestroyed;
        bool fails;
        bool wentOn;
        bool caught;
    };
    // Each row gives the case name, whether the owner is destroyed before the gate settles,
    // whether the gate fails, and the expected wentOn and caught; only a living owner lets the
    // body continue.
    const Case cases[] = {
        {"result while alive", false, false, true, false},
        {"failure while alive", false, true, false, true},
        {"result after the owner went", true, false, false, false},
        {"failure after the owner went", true, true, false, false},
    };
    for (const Case& each : cases) {
        auto owner = std::make_unique<QObject>();
        GuardedRun run;
        run.start(owner.get());
        // The body is suspended on gate, so its frame is still alive.
        EXPECT_FALSE(run.frameEnded) << each.name;
        if (each.ownerDestroyed) owner.reset();
        if (each.fails) {
            // HttpError(500) reads Content returned 500, the text checked below.
            run.gate.fail(std::make_exception_ptr(HttpError(500)));
        } else {
            run.gate.complete(5);
        }
        ASSERT_TRUE(waitUntil([&] { return run.frameEnded; })) << each.name;
        EXPECT_EQ(run.wentOn, each.wentOn) << each.name;
        EXPECT_EQ(run.caught, each.caught) << each.name;
        EXPECT_EQ(run.result, each.wentOn ? 5 : 0) << each.name;
        EXPECT_EQ(run.failure, each.caught ? "Content returned 500" : "") << each.name;
        // The object name is checked only when the owner survived.
        if (owner) {
            EXPECT_EQ(owner->objectName(), each.wentOn ? "touched" : "caught") << each.name;
        }
    }
}

TEST(RunGuarded, DoesNotStartForAnOwnerAlreadyGone) {
    bool started = false;
    // The owner is null from the start, so the body must not even begin.
    runGuarded(static_cast<QObject*>(nullptr), [&started](QPointer<QObject>) -> GuardedTask {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started);
}

TEST(RunGuarded, ATaskThatEndsAtOnceIsCheckedToo) {
    auto owner = std::make_unique<QObject>();
    bool wentOn = false;
    bool frameEnded = false;
    runGuarded(owner.get(), [&](QPointer<QObject>) -> GuardedTask {
        FrameEnd end{&frameEnded};
        // destroyAtOnce finishes without suspending, yet the owner is gone when it returns, so the
        // body stops here and its frame is destroyed before runGuarded returns.
        auto destroying = destroyAtOnce(&owner);
        co_await std::move(destroying);
        wentOn = true;
    });
    EXPECT_TRUE(frameEnded);
    EXPECT_FALSE(wentOn);

    QObject alive;
    runGuarded(&alive, [&](QPointer<QObject>) -> GuardedTask {
        // A Completion already completed before it is awaited.
        auto now = wait([] {
            Completion<int> settled;
            settled.complete(1);
            return settled;
        }());
        // Awaiting a settled completion continues at once, so wentOn is set before runGuarded
        // returns.
        co_await std::move(now);
        wentOn = true;
    });
    EXPECT_TRUE(wentOn) << "no trip through the event loop for a task that is done";
}

TEST(RunGuarded, KeepsTheBodysCapturesUntilItEnds) {
    QObject owner;
    Completion<int> gate;
    std::string seen;
    {
        std::string word = "kept";
        // word is captured by copy and must stay alive after this block ends, until the body
        // finishes once gate completes.
        runGuarded(&owner, [word, gate, &seen](QPointer<QObject>) -> GuardedTask {
            auto waiting = wait(gate);
            co_await std::move(waiting);
            seen = word;  // a capture of the lambda, whose caller's copy is long gone
        });
    }
    gate.complete(1);
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "kept");
}

// The outcome of a guardedTask as seen by a coroutine awaiting it.
QCoro::Task<void> awaitInto(QCoro::Task<void> task, bool* ended, std::string* failure) {
    // An Error thrown by the awaited task lands in failure; a task that ended because its owner
    // went finishes with no failure.
    try {
        co_await task;
    } catch (const Error& error) {
        *failure = error.what();
    }
    *ended = true;
}

TEST(GuardedTask, EndsWithTheBodyWithItsFailureOrWhenStopped) {
    for (const bool destroyOwner : {false, true}) {
        auto owner = std::make_unique<QObject>();
        Completion<int> gate;
        bool ended = false;
        std::string failure;
        auto running = guardedTask(owner.get(), [gate](QPointer<QObject>) -> GuardedTask {
            auto waiting = wait(gate);
            co_await std::move(waiting);
            throw StateError("after the wait");
        });
        // The returned task is not kept; ended and failure report the outcome.
        awaitInto(std::move(running), &ended, &failure);
        // Destroying the owner before gate completes stops the body at its await, so the
        // StateError is never thrown.
        if (destroyOwner) owner.reset();
        gate.complete(1);
        ASSERT_TRUE(waitUntil([&] { return ended; })) << destroyOwner;
        // With the owner alive, the body's StateError reaches the awaiter; with it gone, the task
        // just ends.
        EXPECT_EQ(failure, destroyOwner ? "" : "after the wait") << destroyOwner;
    }
}

}  // namespace
}  // namespace tinterra

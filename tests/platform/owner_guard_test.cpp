#include "platform/owner_guard.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "platform/completion.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::messageOf;
using testing::waitUntil;

QCoro::Task<int> wait(Completion<int> gate) {
    co_return co_await gate;
}

// Notes when the coroutine's frame is unwound, so a test can see that it ended.
struct FrameEnd {
    bool& ended;
    ~FrameEnd() { ended = true; }
};

struct GuardedRun {
    Completion<int> gate;
    bool frameEnded = false;
    bool touchedOwner = false;
    int result = 0;
    std::exception_ptr reportedError;
    bool errorReported = false;

    void start(QObject* owner) {
        runGuarded(
            owner,
            [this, owner](OwnerGuard guard) -> QCoro::Task<void> {
                FrameEnd end{frameEnded};
                result = co_await guard(wait(gate));
                owner->setObjectName("touched");  // only safe while the owner exists
                touchedOwner = true;
            },
            [this](std::exception_ptr error) {
                errorReported = true;
                reportedError = error;
            });
    }
};

TEST(RunGuarded, ContinuesWhileTheOwnerLives) {
    QObject owner;
    GuardedRun run;
    run.start(&owner);
    run.gate.complete(5);
    ASSERT_TRUE(waitUntil([&] { return run.frameEnded; }));
    EXPECT_TRUE(run.touchedOwner);
    EXPECT_EQ(owner.objectName(), "touched");
    EXPECT_EQ(run.result, 5);
    EXPECT_FALSE(run.errorReported);
}

TEST(RunGuarded, StopsWithoutTouchingADestroyedOwner) {
    auto owner = std::make_unique<QObject>();
    GuardedRun run;
    run.start(owner.get());
    owner.reset();
    run.gate.complete(5);
    ASSERT_TRUE(waitUntil([&] { return run.frameEnded; }));
    EXPECT_FALSE(run.touchedOwner);
    EXPECT_FALSE(run.errorReported) << "the owner's end is not a failure";
}

TEST(RunGuarded, ReportsAFailureWhileTheOwnerLives) {
    QObject owner;
    GuardedRun run;
    run.start(&owner);
    run.gate.fail(std::make_exception_ptr(HttpError(500)));
    ASSERT_TRUE(waitUntil([&] { return run.frameEnded; }));
    EXPECT_TRUE(run.errorReported);
    EXPECT_EQ(messageOf(run.reportedError), "Content returned 500");
    EXPECT_FALSE(run.touchedOwner);
}

TEST(RunGuarded, DropsAFailureOnceTheOwnerIsGone) {
    auto owner = std::make_unique<QObject>();
    GuardedRun run;
    run.start(owner.get());
    owner.reset();
    run.gate.fail(std::make_exception_ptr(HttpError(500)));
    ASSERT_TRUE(waitUntil([&] { return run.frameEnded; }));
    EXPECT_FALSE(run.errorReported);
}

TEST(RunGuarded, DoesNotStartForAnOwnerAlreadyGone) {
    bool started = false;
    runGuarded(nullptr, [&](OwnerGuard) -> QCoro::Task<void> {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started);
}

TEST(OwnerGuard, CheckThrowsOnceTheOwnerIsGone) {
    auto owner = std::make_unique<QObject>();
    OwnerGuard guard(owner.get());
    EXPECT_TRUE(guard.alive());
    EXPECT_NO_THROW(guard.check());
    owner.reset();
    EXPECT_FALSE(guard.alive());
    EXPECT_THROW(guard.check(), OwnerGone);
}

}  // namespace
}  // namespace tinterra

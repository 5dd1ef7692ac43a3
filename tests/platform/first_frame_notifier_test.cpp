/*
 * Tests of FirstFrameNotifier, which decides when a launch has settled. startupSettled() finishes
 * at once when no first frame is expected, or when one was already painted. Otherwise it finishes
 * when libraryPainted() is called or when the patience given to expectFirstFrame() runs out.
 * libraryFramePainted is emitted for the first paint only.
 */
#include "platform/first_frame_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <memory>

#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::driveTask;
using testing::TaskOutcome;
using testing::waitUntil;

// Starts waiting for the launch to settle without running the event loop.
std::shared_ptr<TaskOutcome<void>> waitForSettle(FirstFrameNotifier& notifier) {
    // Held by a shared pointer so the outcome outlives this helper while the task still waits;
    // callers read finished without running the event loop here.
    auto outcome = std::make_shared<TaskOutcome<void>>();
    driveTask<void>(notifier.startupSettled(), outcome);
    return outcome;
}

TEST(FirstFrameNotifierTest, SettledAtOnceWithoutALaunch) {
    FirstFrameNotifier notifier;
    EXPECT_TRUE(waitForSettle(notifier)->finished);
}

TEST(FirstFrameNotifierTest, ALaunchSettlesAtItsFirstFrame) {
    FirstFrameNotifier notifier;
    QSignalSpy frames(&notifier, &FirstFrameNotifier::libraryFramePainted);
    notifier.expectFirstFrame(1h);
    auto outcome = waitForSettle(notifier);
    // One turn of the event loop shows that merely waiting does not settle a launch that expects a
    // frame.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome->finished);

    notifier.libraryPainted();
    EXPECT_TRUE(waitUntil([&] { return outcome->finished; }));
    // A second paint emits no second signal, so the spy still counts one.
    notifier.libraryPainted();
    EXPECT_EQ(frames.count(), 1);
    EXPECT_TRUE(waitForSettle(notifier)->finished);
}

TEST(FirstFrameNotifierTest, ALaunchWithoutAFrameSettlesWhenPatienceRunsOut) {
    FirstFrameNotifier notifier;
    QSignalSpy frames(&notifier, &FirstFrameNotifier::libraryFramePainted);
    notifier.expectFirstFrame(20ms);
    auto outcome = waitForSettle(notifier);
    EXPECT_FALSE(outcome->finished);
    // With 20 ms of patience and no paint, the wait ends by timeout alone, and no frame is
    // recorded.
    EXPECT_TRUE(waitUntil([&] { return outcome->finished; }));
    EXPECT_FALSE(notifier.hasLibraryPainted());
    EXPECT_EQ(frames.count(), 0);
}

TEST(FirstFrameNotifierTest, ALaunchAfterTheFirstFrameWaitsForNothing) {
    FirstFrameNotifier notifier;
    // The frame came before the expectation, so the later wait has nothing to wait for.
    notifier.libraryPainted();
    notifier.expectFirstFrame(1h);
    EXPECT_TRUE(waitForSettle(notifier)->finished);
}

}  // namespace
}  // namespace tinterra

/*
 * Tests FrameSource and FrameTicker. A source delivers frames from its own timer, or with
 * Driver::manual only when deliverFrame is called. Each started ticker attached to it gets the
 * time since its own start, read from the source's clock. ManualClock moves time exactly. The
 * tests check reduced motion and the timer's lifetime through the source, and teardown through
 * tickers that destroy each other or outlive their source.
 */
#include "platform/frame_ticker.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "platform/errors.h"

namespace tinterra {
namespace {

using std::chrono::microseconds;

TEST(ManualClock, MovesOnlyForwardAndOnlyWhenTold) {
    // The constructor takes microseconds, so 5'000 reads as 5 ms.
    ManualClock clock(5'000);
    EXPECT_EQ(clock.nowMs(), 5);
    clock.advanceMs(20);
    clock.advanceMicros(999);
    EXPECT_EQ(clock.nowMicros(), 25'999);
    // A negative step throws ArgumentError and leaves the time where it was.
    EXPECT_THROW(clock.advanceMs(-1), ArgumentError);
    EXPECT_EQ(clock.nowMicros(), 25'999);
}

TEST(FrameTicker, ReportsTheTimeSinceItsStartOnEachFrame) {
    ManualClock clock;
    FrameSource source(clock, FrameSource::Driver::manual);
    std::vector<microseconds> seen;
    FrameTicker ticker(source, [&](microseconds elapsed) { seen.push_back(elapsed); });
    source.deliverFrame();  // not started: nothing
    clock.advanceMs(100);
    // The ticker starts at clock 100 ms, and elapsed counts from there: 16 ms, then 16 + 17 = 33
    // ms.
    ticker.start();
    clock.advanceMs(16);
    source.deliverFrame();
    clock.advanceMs(17);
    source.deliverFrame();
    ticker.stop();
    clock.advanceMs(16);
    // Frames after stop() reach no callback.
    source.deliverFrame();
    ticker.start();  // a restart counts from zero again
    clock.advanceMs(5);
    source.deliverFrame();
    EXPECT_EQ(seen,
              (std::vector<microseconds>{microseconds(16'000), microseconds(33'000), microseconds(5'000)}));
    ticker.dispose();
    // After dispose, start() no longer activates the ticker.
    ticker.start();
    EXPECT_FALSE(ticker.isActive());
}

TEST(FrameTicker, ReducedMotionPushesElapsedTimePastEveryAnimation) {
    ManualClock clock;
    FrameSource source(clock, FrameSource::Driver::manual);
    std::vector<microseconds> seen;
    FrameTicker ticker(source, [&](microseconds elapsed) { seen.push_back(elapsed); });
    std::vector<bool> changes;
    QObject::connect(&source, &FrameSource::reducedMotionChanged, [&](bool on) { changes.push_back(on); });
    source.setReducedMotion(true);
    // The second call changes nothing, so changes records only one true.
    source.setReducedMotion(true);  // no change, no signal
    ticker.start();
    clock.advanceMs(16);
    source.deliverFrame();
    // While reduced motion is on, the real 16 ms is pushed past every animation by adding
    // settledAfter.
    EXPECT_EQ(seen, std::vector<microseconds>{FrameSource::settledAfter + microseconds(16'000)});
    // Animation durations collapse to zero under reduced motion.
    EXPECT_EQ(source.duration(std::chrono::milliseconds(300)), std::chrono::milliseconds(0));
    source.setReducedMotion(false);
    clock.advanceMs(16);
    source.deliverFrame();
    // With reduced motion off, elapsed is again the real 32 ms since start.
    EXPECT_EQ(seen.back(), microseconds(32'000));
    EXPECT_EQ(source.duration(std::chrono::milliseconds(300)), std::chrono::milliseconds(300));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(FrameTicker, CallbacksMayStopThemselvesAndOthers) {
    ManualClock clock;
    FrameSource source(clock, FrameSource::Driver::manual);
    int firstCalls = 0;
    int secondCalls = 0;
    std::unique_ptr<FrameTicker> second;
    FrameTicker first(source, [&](microseconds) {
        ++firstCalls;
        second.reset();  // destroys a ticker that is due in this very frame
    });
    second = std::make_unique<FrameTicker>(source, [&](microseconds) { ++secondCalls; });
    first.start();
    second->start();
    source.deliverFrame();
    EXPECT_EQ(firstCalls, 1);
    // The second ticker was started for this frame but was destroyed before its turn, so its
    // callback never ran.
    EXPECT_EQ(secondCalls, 0);
    first.stop();
    // The destroyed ticker no longer counts as running.
    EXPECT_FALSE(source.hasRunningTickers());
}

TEST(FrameSource, RunsItsTimerOnlyWhileATickerRuns) {
    ManualClock clock;
    // Without Driver::manual the source drives frames from a timer.
    FrameSource source(clock);
    FrameTicker a(source, [](microseconds) {});
    FrameTicker b(source, [](microseconds) {});
    EXPECT_FALSE(source.isTimerActive());
    a.start();
    b.start();
    EXPECT_TRUE(source.isTimerActive());
    a.stop();
    // The timer keeps running while any ticker runs.
    EXPECT_TRUE(source.isTimerActive());
    b.stop();
    EXPECT_FALSE(source.isTimerActive());
    {
        FrameTicker c(source, [](microseconds) {});
        c.start();
        EXPECT_TRUE(source.isTimerActive());
    }
    // Destroying a running ticker stops it, and with it the timer.
    EXPECT_FALSE(source.isTimerActive());
}

TEST(FrameSource, TheEventLoopDeliversFrames) {
    // Real clock and Qt event loop, so frames come from the timer.
    FrameSource source(SystemClock::instance());
    QEventLoop loop;
    int frames = 0;
    FrameTicker ticker(source, [&](microseconds) {
        if (++frames == 3) loop.quit();
    });
    // Ends the loop after 5 s if frames never arrive; the frame count check then fails instead of
    // the test hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    watchdog.start(5000);
    ticker.start();
    loop.exec();
    EXPECT_EQ(frames, 3);
    ticker.stop();
    EXPECT_FALSE(source.isTimerActive());
}

TEST(FrameSource, TickersOutlivingTheirSourceStopSafely) {
    auto clock = std::make_unique<ManualClock>();
    auto source = std::make_unique<FrameSource>(*clock, FrameSource::Driver::manual);
    FrameTicker ticker(*source, [](microseconds) {});
    ticker.start();
    // The source is destroyed while the ticker is running.
    source.reset();
    EXPECT_FALSE(ticker.isActive());
    ticker.start();
    // A ticker whose source is gone cannot be started again.
    EXPECT_FALSE(ticker.isActive());
}

}  // namespace
}  // namespace tinterra

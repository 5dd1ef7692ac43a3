#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace tinterra {

class FrameTicker;

// Hands frames to the tickers that run. With the event-loop driver a Qt timer fires about 60
// times a second while at least one ticker runs and is stopped as soon as none does, so an idle
// screen costs nothing. With the manual driver frames come only from deliverFrame(), which tests
// call after moving a ManualClock, so animations are checked without waiting.
class FrameSource : public QObject {
    Q_OBJECT

public:
    enum class Driver { eventLoop, manual };

    static constexpr std::chrono::milliseconds frameInterval{16};

    explicit FrameSource(const Clock& clock, Driver driver = Driver::eventLoop, QObject* parent = nullptr);
    ~FrameSource() override;

    const Clock& clock() const { return timeSource; }

    // Reduced motion: every animation jumps to its end. Tickers then see their elapsed time
    // pushed past any animation's length from their first frame on, and durations taken through
    // duration() become zero. Off by default; the game's settings can turn it on.
    void setReducedMotion(bool on);
    bool reducedMotion() const { return reduced; }
    std::chrono::milliseconds duration(std::chrono::milliseconds animation) const {
        return reduced ? std::chrono::milliseconds{0} : animation;
    }
    // How far past its start a ticker's elapsed time is pushed under reduced motion.
    static constexpr std::chrono::minutes settledAfter{10};

    // One frame, at the clock's current time, to every ticker running at this moment.
    void deliverFrame();

    bool hasRunningTickers() const { return !running.empty(); }
    bool isTimerActive() const { return timer.isActive(); }

signals:
    void reducedMotionChanged(bool on);

private:
    friend class FrameTicker;
    void attach(FrameTicker* ticker);
    void detach(FrameTicker* ticker);
    void setRunning(FrameTicker* ticker, bool run);

    const Clock& timeSource;
    Driver driver;
    bool reduced = false;
    QTimer timer;
    std::vector<FrameTicker*> tickers;
    std::vector<FrameTicker*> running;
};

// Calls its callback once per frame while started, with the time elapsed since start().
class FrameTicker {
public:
    using Callback = std::function<void(std::chrono::microseconds elapsed)>;

    FrameTicker(FrameSource& source, Callback onFrame);
    ~FrameTicker();
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    // Starts (or restarts) counting elapsed time from now.
    void start();
    void stop();
    bool isActive() const { return active; }

    // Stops for good; later start() calls do nothing.
    void dispose();

private:
    friend class FrameSource;
    void frame(std::int64_t nowMicros);

    FrameSource* source;
    Callback onFrame;
    std::int64_t startMicros = 0;
    bool active = false;
    bool disposed = false;
};

}  // namespace tinterra

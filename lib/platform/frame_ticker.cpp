/*
 * Links tickers to one frame source. Each ticker registers on construction, and start and stop
 * move it in and out of the running list. Each deliverFrame reads the clock once and passes that
 * time to every running ticker. The source's destructor cuts tickers loose, so their later stop or
 * destruction never reaches it.
 */
#include "platform/frame_ticker.h"

#include <algorithm>

namespace tinterra {

FrameSource::FrameSource(const Clock& clock, Driver frameDriver, QObject* parent)
    : QObject(parent), timeSource(clock), driver(frameDriver) {
    // Precise, so frames stay near the 16 ms interval instead of the looser timing of a coarse
    // timer.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(frameInterval);
    connect(&timer, &QTimer::timeout, this, &FrameSource::deliverFrame);
}

FrameSource::~FrameSource() {
    for (FrameTicker* ticker : tickers) {
        ticker->source = nullptr;
        ticker->active = false;
    }
}

void FrameSource::deliverFrame() {
    const std::int64_t now = timeSource.nowMicros();
    // A callback may stop, start or destroy tickers; work on a copy and skip any that left.
    const std::vector<FrameTicker*> due = running;
    for (FrameTicker* ticker : due) {
        if (std::find(running.begin(), running.end(), ticker) != running.end()) ticker->frame(now);
    }
}

void FrameSource::setReducedMotion(bool on) {
    if (on == reduced) return;
    reduced = on;
    emit reducedMotionChanged(on);
}

void FrameSource::attach(FrameTicker* ticker) {
    tickers.push_back(ticker);
}

void FrameSource::detach(FrameTicker* ticker) {
    setRunning(ticker, false);
    std::erase(tickers, ticker);
}

void FrameSource::setRunning(FrameTicker* ticker, bool run) {
    const auto found = std::find(running.begin(), running.end(), ticker);
    if (run && found == running.end()) running.push_back(ticker);
    if (!run && found != running.end()) running.erase(found);
    // Under the manual driver the timer is never touched; frames come only from explicit
    // deliverFrame calls.
    if (driver != Driver::eventLoop) return;
    if (running.empty())
        timer.stop();
    else if (!timer.isActive())
        timer.start();
}

FrameTicker::FrameTicker(FrameSource& frameSource, Callback callback)
    : source(&frameSource), onFrame(std::move(callback)) {
    source->attach(this);
}

FrameTicker::~FrameTicker() {
    if (source) source->detach(this);
}

void FrameTicker::start() {
    if (disposed || !source) return;
    startMicros = source->clock().nowMicros();
    active = true;
    source->setRunning(this, true);
}

void FrameTicker::stop() {
    active = false;
    if (source) source->setRunning(this, false);
}

void FrameTicker::dispose() {
    stop();
    disposed = true;
}

void FrameTicker::frame(std::int64_t nowMicros) {
    if (!active || !onFrame) return;
    // Clamped at zero in case the clock reads earlier than at start(). Under reduced motion ten
    // minutes are added, so a 300 ms animation sees at least 600,000,000 microseconds and lands on
    // its end.
    std::chrono::microseconds elapsed(std::max<std::int64_t>(0, nowMicros - startMicros));
    if (source && source->reducedMotion()) elapsed += FrameSource::settledAfter;
    onFrame(elapsed);
}

}  // namespace tinterra

/*
 * Measures active time in microseconds: each start-to-stop span is added to a carried total, and
 * the open span is read live from the clock, so pausing and resuming is a stop() and start() pair.
 */
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace tinterra {

// Accumulates running time on a Clock between start() and stop().
class Stopwatch {
public:
    explicit Stopwatch(const Clock& timeSource) : clock(&timeSource) {}

    void start() {
        // A second start() while running keeps the original start time, so no running time is
        // lost.
        if (!running) startedAt = clock->nowMicros();
        running = true;
    }

    void stop() {
        if (running) carriedMicros += clock->nowMicros() - startedAt;
        running = false;
    }

    bool isRunning() const { return running; }

    std::int64_t elapsedMs() const {
        // Integer division truncates: 1999 microseconds read as 1 ms.
        return (carriedMicros + (running ? clock->nowMicros() - startedAt : 0)) / 1000;
    }

private:
    const Clock* clock;
    std::int64_t carriedMicros = 0;
    std::int64_t startedAt = 0;
    bool running = false;
};

}  // namespace tinterra

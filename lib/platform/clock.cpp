/*
 * Implements the two clocks. SystemClock reads an elapsed timer started when it is constructed.
 * ManualClock returns a stored count that only advanceMicros moves.
 */
#include "platform/clock.h"

#include "platform/errors.h"

namespace tinterra {

SystemClock::SystemClock() {
    timer.start();
}

std::int64_t SystemClock::nowMicros() const {
    // Nanoseconds are divided down to microseconds, and the remainder is dropped.
    return timer.nsecsElapsed() / 1000;
}

const SystemClock& SystemClock::instance() {
    // A function-local static, built on the first call, so the timer starts then; C++ makes this
    // initialisation thread-safe.
    static const SystemClock clock;
    return clock;
}

ManualClock::ManualClock(std::int64_t startMicros) : micros(startMicros) {}

std::int64_t ManualClock::nowMicros() const {
    return micros;
}

void ManualClock::advanceMicros(std::int64_t step) {
    // Refusing negative steps keeps nowMicros from decreasing; a step of zero is allowed.
    if (step < 0) throw ArgumentError("A clock cannot go backwards");
    micros += step;
}

}  // namespace tinterra

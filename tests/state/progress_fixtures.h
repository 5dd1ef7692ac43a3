#pragma once

#include <string>

#include "state/picture_progress.h"
#include "state/progress_state.h"

namespace tinterra::testing {

// The message of the ErrorType that `action` throws, or "(no error)"; another kind of error
// escapes and fails the test.
template <class ErrorType, class Action>
std::string messageOf(Action&& action) {
    try {
        action();
    } catch (const ErrorType& error) {
        return error.what();
    }
    return "(no error)";
}

// A record in the middle of a run of a picture of `cellCount` cells with `done` cells painted.
inline PictureProgress startedRecord(std::int64_t cellCount, std::int64_t done) {
    std::vector<std::uint8_t> painted(static_cast<std::size_t>(cellCount), 0);
    for (std::int64_t i = 0; i < done; ++i) painted[static_cast<std::size_t>(i)] = 1;
    PictureProgress record;
    record.painted = Mask(std::move(painted));
    record.wrong = Mask::filled(static_cast<std::size_t>(cellCount), PictureProgress::noWrongColour);
    record.cellCount = cellCount;
    record.cellsDone = done;
    record.elapsedMs = done * 1000;
    record.score = done * 10;
    record.fingerprint = "fp-" + std::to_string(cellCount);
    record.runId = "run-1";
    return record;
}

// The same picture painted completely.
inline PictureProgress completeRecord(std::int64_t cellCount) {
    return startedRecord(cellCount, cellCount);
}

}  // namespace tinterra::testing

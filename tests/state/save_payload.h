#pragma once

#include <cstdint>
#include <random>

#include "state/progress_state.h"

namespace tinterra::testing {

// The progress the save writer stores for its n-th write: every n gives different masks and
// counters, so a file mixing two writes, or a torn one, can never pass for a state written.
inline ProgressState progressForWrite(std::int64_t n) {
    constexpr std::size_t cells = 40'000;
    std::mt19937 random(static_cast<std::uint32_t>(n));
    std::vector<std::uint8_t> painted(cells);
    std::int64_t done = 0;
    for (auto& cell : painted) {
        cell = static_cast<std::uint8_t>(random() % 2);
        done += cell;
    }
    std::vector<std::uint8_t> wrong(cells, 255);
    for (std::size_t i = 0; i < cells; i += 7) wrong[i] = static_cast<std::uint8_t>(random() % 36);
    PictureProgress record;
    record.painted = Mask(std::move(painted));
    record.wrong = Mask(std::move(wrong));
    record.cellCount = static_cast<std::int64_t>(cells);
    record.cellsDone = done;
    record.score = n;
    record.elapsedMs = n * 10;
    record.runId = "run-" + std::to_string(n);
    ProgressState state;
    state.byId = {{"picture-" + std::to_string(n % 5), record}};
    state.lastPlayedId = state.byId.front().first;
    state.streak = n;
    state.longestStreak = n;
    return state;
}

}  // namespace tinterra::testing

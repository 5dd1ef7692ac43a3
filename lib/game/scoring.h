#pragma once

#include <cstdint>

namespace tinterra {

// Points for the next correct cell given the combo before it.
constexpr int cellGain(std::int64_t combo) {
    return combo < 15 ? 1 : combo < 40 ? 2 : 3;
}

// Stars for a finish: three for beating par with at most three mistakes, one for a slow finish
// (1.5 x par or more) with more than ten mistakes, two otherwise.
constexpr int starsFor(std::int64_t elapsedMs, std::int64_t parMs, std::int64_t mistakes) {
    if (elapsedMs < parMs && mistakes <= 3) return 3;
    if (2 * elapsedMs >= 3 * parMs && mistakes > 10) return 1;
    return 2;
}

inline constexpr int colourDoneBonus = 10;
inline constexpr int pointsPerStar = 50;
inline constexpr int bucketCharges = 3;

}  // namespace tinterra

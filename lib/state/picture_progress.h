#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/json_fields.h"
#include "state/mask.h"

namespace tinterra {

// Fields that PictureProgress::copyWith may replace; a field left empty keeps its old value.
struct PictureProgressChanges {
    std::optional<std::int64_t> score{};
    std::optional<std::int64_t> combo{};
    std::optional<std::int64_t> mistakes{};
    std::optional<std::int64_t> bucketsLeft{};
    std::optional<std::int64_t> elapsedMs{};
    std::optional<std::int64_t> selected{};
    std::optional<std::int64_t> cellsDone{};
    std::optional<std::string> runId{};
    std::optional<std::string> finishedRunId{};
    std::optional<std::int64_t> bestStars{};
    std::optional<std::int64_t> bestTimeMs{};
    std::optional<std::int64_t> bestScore{};
    std::optional<std::int64_t> timesFinished{};
    std::optional<std::int64_t> lastStars{};
    std::optional<std::int64_t> lastMistakes{};
    std::optional<std::int64_t> lastTimeMs{};
    std::optional<std::int64_t> lastScore{};
    // Clears the saved zoom and pan.
    bool resetView = false;
};

// The saved state of one picture: the current run (masks, score, view) and the history of its
// finishes. A value: every change is a new record made with copyWith.
struct PictureProgress {
    Mask painted{};  // 1 = the cell is painted correctly, else 0
    Mask wrong{};    // palette index wrongly painted into the cell, 255 = none
    std::int64_t score = 0;
    std::int64_t combo = 0;
    std::int64_t mistakes = 0;
    std::int64_t bucketsLeft = 3;
    std::int64_t elapsedMs = 0;
    std::int64_t selected = 0;
    std::int64_t cellsDone = 0;
    std::int64_t cellCount = 0;
    std::optional<double> viewScale{};
    std::optional<double> viewOffsetX{};
    std::optional<double> viewOffsetY{};
    std::optional<std::string> fingerprint{};
    std::optional<std::string> runId{};
    std::optional<std::string> finishedRunId{};
    std::int64_t bestStars = 0;
    std::int64_t bestScore = 0;
    std::int64_t timesFinished = 0;
    std::int64_t lastStars = 0;
    std::int64_t lastMistakes = 0;
    std::int64_t lastTimeMs = 0;
    std::int64_t lastScore = 0;
    std::optional<std::int64_t> bestTimeMs{};

    static constexpr std::uint8_t noWrongColour = 255;
    static constexpr std::int64_t maxPaletteIndex = 35;
    static constexpr std::int64_t maxBuckets = 3;

    bool finished() const { return timesFinished > 0; }

    // A new record with the two masks given and the listed fields replaced. cellCount and
    // fingerprint never change through a copy.
    PictureProgress copyWith(Mask newPainted, Mask newWrong,
                             const PictureProgressChanges& changes = {}) const;

    // The 24 keys in their fixed order, masks as mask texts, nulls as JSON null.
    Json toJson() const;
    // Reads and validates a record; FormatError with the message of the first failing check,
    // TypeError for a value of the wrong JSON type.
    static PictureProgress fromJson(const Json& json);

    bool operator==(const PictureProgress&) const = default;
};

}  // namespace tinterra

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/json_fields.h"
#include "state/picture_progress.h"

namespace tinterra {

// Records by picture id in insertion order (the order of the save file).
using ProgressEntry = std::pair<std::string, PictureProgress>;
using ProgressEntries = std::vector<ProgressEntry>;

// Fields that ProgressState::copyWith may replace; a field left empty keeps its old value, so a
// copy never sets a field back to null.
struct ProgressStateChanges {
    std::optional<ProgressEntries> byId{};
    std::optional<std::string> lastPlayedId{};
    std::optional<std::int64_t> paintedToday{};
    std::optional<std::string> countDate{};
    std::optional<std::int64_t> bonusStars{};
    std::optional<std::int64_t> streak{};
    std::optional<std::int64_t> longestStreak{};
    std::optional<std::string> dailyDoneOn{};
};

// The player's whole progress: a record per started picture and the day counters behind the
// streak and the daily bonus. A value; every change is a new state.
struct ProgressState {
    ProgressEntries byId{};
    std::optional<std::string> lastPlayedId{};  // a key of byId
    std::optional<std::string> countDate{};     // day key that paintedToday counts
    std::optional<std::string> dailyDoneOn{};   // day key of the last daily finish
    std::int64_t paintedToday = 0;
    std::int64_t bonusStars = 0;
    std::int64_t streak = 0;
    std::int64_t longestStreak = 0;

    ProgressState copyWith(ProgressStateChanges changes) const;

    // The record of `id`, or null.
    const PictureProgress* of(std::string_view id) const;
    // The records finished at least once, in byId order.
    std::vector<ProgressEntry> finished() const;
    std::int64_t finishedCount() const;
    // Bonus stars plus the best stars of every record.
    std::int64_t totalStars() const;
    // The record the library offers to resume: the last played one if resumable, else the
    // latest resumable one in byId order; none when nothing is resumable.
    std::optional<ProgressEntry> resumableEntry() const;

    Json toJson() const;
    // Reads and validates a state; FormatError with the message of the first failing check,
    // TypeError for a value of the wrong JSON type.
    static ProgressState fromJson(const Json& json);

    bool operator==(const ProgressState&) const = default;
};

// True when the record has a started, unfinished run worth resuming.
bool resumable(const PictureProgress& record);

}  // namespace tinterra

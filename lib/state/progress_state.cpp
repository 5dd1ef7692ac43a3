/*
 * Implements the queries, copying and JSON form of the whole progress state. Records live in a
 * vector of id and record pairs that is searched linearly, so their order matters: resumableEntry
 * scans from the end and prefers the latest entries. fromJson reads each record with
 * PictureProgress::fromJson, then checks the links between fields: lastPlayedId must name a stored
 * record, and longestStreak must not fall below streak.
 */
#include "state/progress_state.h"

#include <algorithm>

#include "platform/errors.h"
#include "state/day_key.h"

namespace tinterra {
namespace {

// Reads a required non-negative counter up to maxSafeInteger, throwing FormatError with the
// caller's message when integerInRange yields no value.
std::int64_t requireCounter(const Json& json, const char* key, const char* message) {
    const std::optional<std::int64_t> value = integerInRange(json, key, 0, maxSafeInteger);
    if (!value) throw FormatError(message);
    return *value;
}

// A missing key or JSON null gives no day. Any other value must be a string that validDayKey
// accepts, else FormatError with the given message.
std::optional<std::string> optionalDayKey(const Json& json, const char* key, const char* message) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string() || !validDayKey(found->get<std::string>())) throw FormatError(message);
    return found->get<std::string>();
}

}  // namespace

// A record counts only when it is unfinished and has been touched. For cellCount 100, a record
// with cellsDone 0, no mistakes, elapsedMs 0 and 3 buckets is not resumable; the same record with
// bucketsLeft 2 is.
bool resumable(const PictureProgress& record) {
    return record.cellsDone < record.cellCount &&
           (record.cellsDone > 0 || record.mistakes > 0 || record.elapsedMs > 0 ||
            record.bucketsLeft < PictureProgress::maxBuckets);
}

// Each present change replaces its field, and the changes are taken by value so their byId vector
// can be moved in.
ProgressState ProgressState::copyWith(ProgressStateChanges changes) const {
    ProgressState copy = *this;
    if (changes.byId) copy.byId = std::move(*changes.byId);
    if (changes.lastPlayedId) copy.lastPlayedId = std::move(changes.lastPlayedId);
    if (changes.paintedToday) copy.paintedToday = *changes.paintedToday;
    if (changes.countDate) copy.countDate = std::move(changes.countDate);
    if (changes.bonusStars) copy.bonusStars = *changes.bonusStars;
    if (changes.streak) copy.streak = *changes.streak;
    if (changes.longestStreak) copy.longestStreak = *changes.longestStreak;
    if (changes.dailyDoneOn) copy.dailyDoneOn = std::move(changes.dailyDoneOn);
    return copy;
}

// The pointer points into byId and stays valid only until this state's byId changes.
const PictureProgress* ProgressState::of(std::string_view id) const {
    const auto found =
        std::find_if(byId.begin(), byId.end(), [&](const ProgressEntry& entry) { return entry.first == id; });
    return found == byId.end() ? nullptr : &found->second;
}

std::vector<ProgressEntry> ProgressState::finished() const {
    std::vector<ProgressEntry> result;
    std::copy_if(byId.begin(), byId.end(), std::back_inserter(result),
                 [](const ProgressEntry& entry) { return entry.second.finished(); });
    return result;
}

std::int64_t ProgressState::finishedCount() const {
    return std::count_if(byId.begin(), byId.end(),
                         [](const ProgressEntry& entry) { return entry.second.finished(); });
}

// Example: bonusStars 2 and records with best stars 3 and 1 give 6.
std::int64_t ProgressState::totalStars() const {
    std::int64_t total = bonusStars;
    for (const ProgressEntry& entry : byId) total += entry.second.bestStars;
    return total;
}

// lastPlayedId wins only if its record is still resumable. Otherwise the scan runs from the end of
// byId back to the front.
std::optional<ProgressEntry> ProgressState::resumableEntry() const {
    if (lastPlayedId) {
        if (const PictureProgress* last = of(*lastPlayedId); last != nullptr && resumable(*last))
            return ProgressEntry{*lastPlayedId, *last};
    }
    for (auto entry = byId.rbegin(); entry != byId.rend(); ++entry)
        if (resumable(entry->second)) return *entry;
    return std::nullopt;
}

Json ProgressState::toJson() const {
    Json records = Json::object();
    for (const ProgressEntry& entry : byId) records[entry.first] = entry.second.toJson();
    Json json = Json::object();
    json["byId"] = std::move(records);
    json["lastPlayedId"] = nullable(lastPlayedId);
    json["paintedToday"] = paintedToday;
    json["countDate"] = nullable(countDate);
    json["bonusStars"] = bonusStars;
    json["streak"] = streak;
    json["longestStreak"] = longestStreak;
    json["dailyDoneOn"] = nullable(dailyDoneOn);
    return json;
}

ProgressState ProgressState::fromJson(const Json& json) {
    requireObject(json, "The progress");
    ProgressState state;
    const auto records = json.find("byId");
    if (records == json.end()) throw TypeError("\"byId\" must be a JSON object");
    requireObject(*records, "\"byId\"");
    // Records are added in the order that the object's items() yields them, and one failing record
    // stops the whole read.
    state.byId.reserve(records->size());
    for (const auto& [id, record] : records->items())
        state.byId.emplace_back(id, PictureProgress::fromJson(record));

    // lastPlayedId is checked only after every record is read, since it must name one of them.
    state.lastPlayedId = optionalText(json, "lastPlayedId");
    if (state.lastPlayedId && state.of(*state.lastPlayedId) == nullptr)
        throw FormatError("Unknown last painting");

    state.streak = requireCounter(json, "streak", "Invalid streak");
    state.longestStreak = requireCounter(json, "longestStreak", "Invalid longestStreak");
    if (state.longestStreak < state.streak) throw FormatError("Invalid longest streak");
    state.paintedToday = requireCounter(json, "paintedToday", "Invalid paintedToday");
    state.countDate = optionalDayKey(json, "countDate", "Invalid countDate");
    state.bonusStars = requireCounter(json, "bonusStars", "Invalid bonusStars");
    state.dailyDoneOn = optionalDayKey(json, "dailyDoneOn", "Invalid dailyDoneOn");
    return state;
}

}  // namespace tinterra

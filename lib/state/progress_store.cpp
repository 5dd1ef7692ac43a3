/*
 * Keeps the player's progress as one ProgressState value. Each action (saving a run, recording a
 * finish, replaying, forgetting) builds a new state and passes it to set, which stores it, emits
 * changed and hands its JSON to the storage section. rolloverProgress runs when the store is built
 * and again before a finish is recorded. Saving moves a record to the end of byId, while a finish
 * or a replay keeps its position.
 */
#include "state/progress_store.h"

#include <algorithm>

#include "platform/errors.h"
#include "state/current_day.h"
#include "state/day_key.h"
#include "state/run_id.h"
#include "state/storage_providers.h"

namespace tinterra {
namespace {

// `entries` with the record of `id` replaced where it stands, or added at the end.
ProgressEntries replacedInPlace(ProgressEntries entries, const std::string& id, PictureProgress record) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const ProgressEntry& entry) { return entry.first == id; });
    if (found == entries.end()) {
        entries.emplace_back(id, std::move(record));
    } else {
        found->second = std::move(record);
    }
    return entries;
}

// `entries` with the record of `id` moved to (or added at) the end.
ProgressEntries movedToEnd(ProgressEntries entries, const std::string& id, PictureProgress record) {
    std::erase_if(entries, [&](const ProgressEntry& entry) { return entry.first == id; });
    entries.emplace_back(id, std::move(record));
    return entries;
}

}  // namespace

// The store is built from the watched storage and the current day's key, and its changed signal is
// linked to the provider so watchers hear of each new state.
const Provider<std::shared_ptr<ProgressStore>> progressProvider("progressProvider", [](Ref& ref) {
    auto store =
        std::make_shared<ProgressStore>(ref.watch(appStorageProvider), ref.watch(currentDayProvider)->key());
    ref.notifyOn(store.get(), &ProgressStore::changed);
    return store;
});

ProgressState rolloverProgress(const ProgressState& state, const std::string& today) {
    ProgressState next = state;
    // Example: when countDate is the day before today, paintedToday drops to 0. countDate is set
    // to today in every case.
    if (state.countDate != today) next.paintedToday = 0;
    // The streak survives only when the last daily finish was today or on the previous day key.
    // With no daily finish at all, it becomes 0.
    const bool streakAlive =
        state.dailyDoneOn && (*state.dailyDoneOn == today || *state.dailyDoneOn == previousDayKey(today));
    if (!streakAlive) next.streak = 0;
    next.countDate = today;
    return next;
}

ProgressStore::ProgressStore(std::shared_ptr<AppStorage> appStorage, std::string today)
    : storage(std::move(appStorage)) {
    // Without a progress section, the store starts from an empty state. A section that fromJson
    // rejects makes the constructor throw.
    const std::optional<Json> section = storage->section(sectionName);
    // A roll-over alone is not written: it reaches the save with the next change.
    current = rolloverProgress(section ? ProgressState::fromJson(*section) : ProgressState{}, today);
}

void ProgressStore::set(ProgressState next) {
    // current is replaced before the signal, so watchers reading state() see the new value. The
    // storage write comes after.
    current = std::move(next);
    emit changed();
    storage->update(sectionName, current.toJson());
}

void ProgressStore::save(const std::string& id, const PictureProgress& progress) {
    PictureProgress record = progress;
    if (const PictureProgress* stored = current.of(id)) {
        // The finish history belongs to the picture, not to the run being saved.
        record.bestStars = stored->bestStars;
        record.bestScore = stored->bestScore;
        record.timesFinished = stored->timesFinished;
        record.lastStars = stored->lastStars;
        record.lastMistakes = stored->lastMistakes;
        record.lastTimeMs = stored->lastTimeMs;
        record.lastScore = stored->lastScore;
        // The best time and the finished run id are taken from the stored record only when it has
        // them; otherwise the incoming values stay.
        if (stored->bestTimeMs) record.bestTimeMs = stored->bestTimeMs;
        if (stored->finishedRunId) record.finishedRunId = stored->finishedRunId;
    }
    ProgressState next = current;
    // Moving the record to the end makes it the first candidate of resumableEntry's backward scan.
    next.byId = movedToEnd(current.byId, id, std::move(record));
    next.lastPlayedId = id;
    set(std::move(next));
}

void ProgressStore::recordFinish(const std::string& id, const PictureProgress& progress, bool daily,
                                 int stars, const std::string& today) {
    if (progress.cellsDone != progress.cellCount || stars < 1 || stars > 3)
        throw ArgumentError("Only complete pictures can be recorded");
    // The finish counts against today's counters, so the roll-over comes first and previous is
    // read from the rolled state.
    const ProgressState rolled = rolloverProgress(current, today);
    const PictureProgress* previous = rolled.of(id);
    // A run id already stored as the finished run makes the call do nothing, so the same run is
    // not counted twice. A progress without a run id is always recorded.
    if (progress.runId && previous && previous->finishedRunId == progress.runId) return;

    PictureProgress record = progress;
    record.bestStars = std::max<std::int64_t>(previous ? previous->bestStars : 0, stars);
    // Example: a stored best of 90000 ms against elapsedMs 120000 keeps 90000, while elapsedMs
    // 60000 becomes the new best.
    record.bestTimeMs = previous && previous->bestTimeMs && *previous->bestTimeMs <= progress.elapsedMs
                            ? previous->bestTimeMs
                            : std::optional<std::int64_t>(progress.elapsedMs);
    record.bestScore = std::max(previous ? previous->bestScore : 0, progress.score);
    record.timesFinished = (previous ? previous->timesFinished : 0) + 1;
    record.finishedRunId = progress.runId;
    record.lastStars = stars;
    record.lastMistakes = progress.mistakes;
    record.lastTimeMs = progress.elapsedMs;
    record.lastScore = progress.score;

    ProgressState next = rolled;
    // Day keys are compared as strings here, and a daily finish already recorded today changes
    // neither streak nor bonus. Example: a last daily finish on the previous day with streak 4
    // gives streak 5 and one more bonus star; an older one restarts the streak at 1.
    if (daily && (!rolled.dailyDoneOn || *rolled.dailyDoneOn < today)) {
        next.streak = rolled.dailyDoneOn == previousDayKey(today) ? rolled.streak + 1 : 1;
        next.dailyDoneOn = today;
        next.bonusStars = rolled.bonusStars + 1;
    }
    next.byId = replacedInPlace(rolled.byId, id, std::move(record));
    next.lastPlayedId = id;
    next.paintedToday = rolled.paintedToday + 1;
    next.longestStreak = std::max(rolled.longestStreak, next.streak);
    set(std::move(next));
}

void ProgressStore::resetForReplay(const std::string& id) {
    const PictureProgress* stored = current.of(id);
    if (!stored) return;
    // Only the run fields are listed, so copyWith keeps the history. The fresh run id keeps the
    // next finish from matching the old finishedRunId.
    PictureProgress record =
        stored->copyWith(Mask::filled(stored->painted.size(), 0),
                         Mask::filled(stored->wrong.size(), PictureProgress::noWrongColour),
                         {.score = 0,
                          .combo = 0,
                          .mistakes = 0,
                          .bucketsLeft = PictureProgress::maxBuckets,
                          .elapsedMs = 0,
                          .selected = 0,
                          .cellsDone = 0,
                          .runId = newRunId(),
                          .resetView = true});
    ProgressState next = current;
    next.byId = replacedInPlace(current.byId, id, std::move(record));
    next.lastPlayedId = id;
    set(std::move(next));
}

void ProgressStore::forget(const std::string& id) {
    if (!current.of(id)) return;
    ProgressState next = current;
    std::erase_if(next.byId, [&](const ProgressEntry& entry) { return entry.first == id; });
    // lastPlayedId is cleared when it named the removed record, since fromJson rejects an unknown
    // last painting.
    if (next.lastPlayedId == id) next.lastPlayedId.reset();
    set(std::move(next));
}

QCoro::Task<void> ProgressStore::flush() {
    return storage->flush();
}

}  // namespace tinterra

/*
 * Picks and remembers each day's daily picture. chooseDailyPicture first asks rememberedPicture
 * whether the choice stored for today still holds, and that choice may move to an active
 * replacement. Otherwise it picks from the released active pictures of the newest batch, ordered
 * by id, using an index derived from the day, and writes the pick back through remember.
 * batchReleaseDay and releasedOn decide release by comparing day keys as text.
 * dailyPictureProvider reruns the choice when the day or the catalogue changes.
 */
#include "catalogue/daily_picture.h"

#include <QDate>
#include <algorithm>

#include "catalogue/catalogue_providers.h"
#include "platform/errors.h"
#include "state/current_day.h"
#include "state/day_key.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"

namespace tinterra {
namespace {

constexpr const char* kSection = "dailySelection";

// Storing today's key with the id makes a later call on another day ignore the entry. Returning
// the picture lets callers write and return in one step.
PictureMeta remember(AppStorage& storage, const PictureMeta& picture, const std::string& today) {
    storage.update(kSection, Json{{"date", today}, {"id", picture.id}});
    return picture;
}

// The remembered picture still stands for today, or has moved on to its replacement; none when a
// fresh choice is needed.
std::optional<PictureMeta> rememberedPicture(AppStorage& storage, const Catalogue& catalogue,
                                             const ProgressState& progress, const std::string& today) {
    const std::optional<Json> selection = storage.section(kSection);
    if (!selection) return std::nullopt;
    const auto date = selection->find("date");
    const auto id = selection->find("id");
    // A section from another day, or one with a missing or non-string id, leads to a fresh choice.
    if (date == selection->end() || *date != today || id == selection->end() || !id->is_string()) {
        return std::nullopt;
    }
    const PictureMeta* record = catalogue.find(id->get<std::string>());
    // An id that the catalogue no longer holds also falls through to a fresh choice.
    if (!record) return std::nullopt;
    if (!catalogue.isSuperseded(record->id)) return *record;

    // Once the player has started or finished the remembered version, it stays the daily one.
    const PictureProgress* played = progress.of(record->id);
    if ((played && (resumable(*played) || played->finished())) || progress.dailyDoneOn == today)
        return *record;

    const PictureMeta* replacement = catalogue.activeReplacementFor(record->id);
    // A replacement is taken only once it is released today, and it is remembered so later calls
    // return it directly. Otherwise a fresh choice is made.
    if (replacement && releasedOn(*replacement, today)) return remember(storage, *replacement, today);
    return std::nullopt;
}

}  // namespace

std::string batchReleaseDay(const std::string& batchId) {
    // An id of nine characters or fewer cannot hold a ten-character day key, so it stands as its
    // own release day.
    if (batchId.size() <= 9) return batchId;
    // A ten-character prefix counts only when it is the whole id or is followed by '-' and is a
    // valid day key. Any other id is kept whole.
    if (batchId.size() == 10 || batchId[10] == '-') {
        const std::string prefix = batchId.substr(0, 10);
        if (validDayKey(prefix)) return prefix;
    }
    return batchId;
}

bool releasedOn(const PictureMeta& picture, const std::string& today) {
    return batchReleaseDay(picture.batchId) <= today;
}

PictureMeta chooseDailyPicture(AppStorage& storage, const Catalogue& catalogue, const ProgressState& progress,
                               const std::string& today) {
    if (std::optional<PictureMeta> kept = rememberedPicture(storage, catalogue, progress, today))
        return *kept;

    std::vector<PictureMeta> candidates;
    for (const PictureMeta& picture : catalogue.activePictures()) {
        if (releasedOn(picture, today)) candidates.push_back(picture);
    }
    // When nothing is released yet, every active picture from every batch becomes a candidate.
    if (candidates.empty()) {
        candidates = catalogue.activePictures();
    } else {
        // Batch ids compare as text, so among released batches whose ids begin with a day key, the
        // latest day wins.
        const std::string newest =
            std::max_element(candidates.begin(), candidates.end(),
                             [](const PictureMeta& a, const PictureMeta& b) { return a.batchId < b.batchId; })
                ->batchId;
        std::erase_if(candidates, [&](const PictureMeta& picture) { return picture.batchId != newest; });
    }
    // Sorting by id makes the pick independent of catalogue order, so the same catalogue gives the
    // same pick everywhere.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PictureMeta& a, const PictureMeta& b) { return a.id < b.id; });
    if (candidates.empty()) throw StateError("No pictures available");

    const QDate day = QDate::fromString(QString::fromStdString(today), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) throw ArgumentError("Not a day key: " + today);
    const std::int64_t days = QDate(2026, 1, 1).daysTo(day);
    const auto count = static_cast<std::int64_t>(candidates.size());
    // Days before the base day are negative, and the second modulo brings the index back into
    // range. With 4 candidates, 10 days gives 73 % 4 = 1. With -2 days, -11 % 4 = -3, and (-3 + 4)
    // % 4 = 1.
    const std::int64_t index = ((days * 7 + 3) % count + count) % count;
    return remember(storage, candidates[static_cast<std::size_t>(index)], today);
}

const AsyncProvider<PictureMeta> dailyPictureProvider(
    "dailyPictureProvider", [](Ref& ref) -> QCoro::Task<PictureMeta> {
        // Only the day and the catalogue are watched; progress and storage are read once per run.
        const std::string today = ref.watch(currentDayProvider)->key();
        const std::shared_ptr<ProgressStore> progress = ref.read(progressProvider);
        const std::shared_ptr<AppStorage> storage = ref.read(appStorageProvider);
        auto catalogueLoad = ref.watchFuture(catalogueProvider);
        const CataloguePtr catalogue = co_await std::move(catalogueLoad);
        co_return chooseDailyPicture(*storage, *catalogue, progress->state(), today);
    });

}  // namespace tinterra

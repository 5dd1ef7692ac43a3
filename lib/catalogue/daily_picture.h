#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/progress_state.h"

namespace tinterra {

// The day a batch's pictures are released: a batch id that begins with a day key ("2026-03-01"
// or "2026-03-01-spring") names that day; any other id is its own release day, so an id that
// begins with a letter sorts after every day key and is never released by date.
std::string batchReleaseDay(const std::string& batchId);

// Whether the picture's batch is released on `today` (release days compare as texts).
bool releasedOn(const PictureMeta& picture, const std::string& today);

// Today's daily picture of `catalogue`. The choice made for a day is kept in the save's
// "dailySelection" section and reread all day, so a refresh never changes it; the one exception
// is a remembered picture replaced by a newer version that the player has not touched. A fresh
// choice prefers the newest batch released today and is the same on every device for the same
// day and catalogue. Writes the section through `storage` when the choice is new or moves to a
// replacement. StateError "No pictures available" for an empty catalogue.
PictureMeta chooseDailyPicture(AppStorage& storage, const Catalogue& catalogue, const ProgressState& progress,
                               const std::string& today);

// Today's daily picture: recomputed when the day key or the catalogue changes; it reads the
// progress and the save without following their changes. Fails with the catalogue's error or
// "No pictures available".
extern const AsyncProvider<PictureMeta> dailyPictureProvider;

}  // namespace tinterra

/*
 * Derives the daily card's state from stored progress; a daily finish recorded for today takes
 * precedence over the picture's own record.
 */
#include "finish/daily_state.h"

namespace tinterra {

DailyState dailyStateOf(const ProgressState& progress, const std::string& id, const std::string& today) {
    if (progress.dailyDoneOn == today) return {true, DailyButton::paintAgain};
    const PictureProgress* record = progress.of(id);
    // A record with every cell done counts as a fresh start, and so does an untouched one.
    const bool inProgress = record && record->cellsDone < record->cellCount &&
                            (record->cellsDone > 0 || record->mistakes > 0 || record->elapsedMs > 0 ||
                             record->bucketsLeft < PictureProgress::maxBuckets);
    return {false, inProgress ? DailyButton::continuePainting : DailyButton::paintToday};
}

}  // namespace tinterra

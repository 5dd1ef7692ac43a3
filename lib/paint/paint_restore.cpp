/*
 * Chooses the saved record the painting resumes from and reads the view stored with it; whether a
 * record is in progress is left to resumable.
 */
#include "paint/paint_restore.h"

#include "state/progress_state.h"

namespace tinterra {

const PictureProgress* recordToRestore(const PictureProgress* saved) {
    return saved && resumable(*saved) ? saved : nullptr;
}

std::optional<RestoredView> restoredViewOf(const PictureProgress* record) {
    if (!record || !record->viewScale) return std::nullopt;
    return RestoredView{*record->viewScale,
                        QPointF(record->viewOffsetX.value_or(0), record->viewOffsetY.value_or(0))};
}

}  // namespace tinterra

/*
 * Reads the progress section through ProgressState::fromJson, so a malformed section throws rather
 * than producing a line, and a missing one counts as empty progress.
 */
#include "state/save_summary.h"

#include "state/app_storage.h"
#include "state/progress_state.h"

namespace tinterra {

std::string describeSave(const AppStorage& storage) {
    const std::optional<Json> section = storage.section("progress");
    const ProgressState progress = section ? ProgressState::fromJson(*section) : ProgressState{};
    return "ok: " + std::to_string(progress.byId.size()) + " pictures (" +
           std::to_string(progress.finishedCount()) + " finished), streak " +
           std::to_string(progress.streak) + ", " +
           (storage.status().isRecoveryWarning() ? "recovered from backup" : "clean");
}

}  // namespace tinterra

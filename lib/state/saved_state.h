#pragma once

namespace tinterra {

class AppStorage;

// Fails when a known section of an opened save is malformed, so that the save counts as damaged:
// "progress" must read as a ProgressState, "settings" needs boolean "sparkle" and "numbers"
// ("Invalid saved settings"), "dailySelection" a valid day key "date" and a non-empty text "id"
// ("Invalid daily selection"). A known section that is not an object is a TypeError.
void validateSavedState(const AppStorage& storage);

}  // namespace tinterra

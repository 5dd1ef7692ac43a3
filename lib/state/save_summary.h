#pragma once

#include <string>

namespace tinterra {

class AppStorage;

// One line on an opened save for support staff: "ok: P pictures (F finished), streak S, clean",
// ending "recovered from backup" instead when opening restored the backup. P counts the
// progress records, F those finished at least once, S is the stored streak.
std::string describeSave(const AppStorage& storage);

}  // namespace tinterra

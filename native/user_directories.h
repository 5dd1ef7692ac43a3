#pragma once

#include <QString>

namespace tinterra::native {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; on
// Windows the local application data folder. Empty when none can be found.
QString userDataDirectory();

// A writable per-user folder for the gameplay-count choice: "tinterra-analytics" in the data
// folder, created on demand. Empty when it cannot be created.
QString userAnalyticsDirectory();

}  // namespace tinterra::native

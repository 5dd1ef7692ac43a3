#pragma once

#include <memory>

#include "platform/state_container.h"
#include "state/app_storage.h"

namespace tinterra {

// The open save. Its own value is a storage on an empty memory backend; start-up overrides it
// with the storage that openNativeStorage opened.
extern const Provider<std::shared_ptr<AppStorage>> appStorageProvider;

// The status of that storage (write error or recovery notice), recomputed whenever it changes.
extern const Provider<StorageStatus> storageErrorProvider;

// Asks the native side for the data directory, takes the lock of its "tinterra" folder and opens
// the save there. StateError "No application data directory" for a null or empty answer,
// StorageLockedError "Tinterra is already open." when another copy holds the folder; a failing
// call fails with its own error.
// With `StorageStart::fresh` the save there is set aside instead (AppStorage::startOver).
enum class StorageStart { existing, fresh };
QCoro::Task<std::shared_ptr<AppStorage>> openNativeStorage(StorageStart start = StorageStart::existing);

}  // namespace tinterra

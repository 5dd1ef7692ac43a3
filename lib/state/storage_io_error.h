#pragma once

#include <string>

#include "platform/errors.h"

namespace tinterra {

// A file operation of the storage failed; the text names the operation, the file and the
// system's reason ("No space left on device").
class StorageIoError : public Error {
public:
    using Error::Error;
};

// The data folder, or the lock in it, cannot be made or written for want of permission: trying
// again does not help until someone changes the folder's rights.
class StorageNotWritableError : public StorageIoError {
public:
    using StorageIoError::StorageIoError;
};

}  // namespace tinterra

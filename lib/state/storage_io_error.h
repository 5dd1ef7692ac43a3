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

}  // namespace tinterra

#pragma once

#include <QString>
#include <memory>

#include "platform/errors.h"

class QLockFile;

namespace tinterra {

// Another running program holds the data folder.
class StorageLockedError : public StateError {
public:
    StorageLockedError() : StateError("Tinterra is already open.") {}
};

// The data folder belongs to one program at a time: the game, or a tool that changes the save.
// Two writers would each write the whole save over the other's, through one temporary file
// name. The lock is a file in the folder that names the process holding it; a lock left behind
// by a process that is gone is taken over, and so is one that names this process's own id
// without this process holding it (an earlier process that had the same id).
class StorageLock {
public:
    static constexpr const char* fileName = "tinterra.lock";

    // Takes the lock of `directory`, which must exist. StorageLockedError when a running
    // program holds it; StorageIoError when the lock file cannot be made.
    static std::unique_ptr<StorageLock> acquire(const QString& directory);
    ~StorageLock();

    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

private:
    StorageLock(std::unique_ptr<QLockFile> file, QString path);
    std::unique_ptr<QLockFile> file;
    QString path;
};

}  // namespace tinterra

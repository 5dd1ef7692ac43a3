#include "state/storage_lock.h"

#include <QDir>
#include <QLockFile>

#include "state/storage_io_error.h"

namespace tinterra {

std::unique_ptr<StorageLock> StorageLock::acquire(const QString& directory) {
    auto file = std::make_unique<QLockFile>(directory + QDir::separator() + QLatin1String(fileName));
    // The game holds the lock for hours: only a holder that is no longer running makes it stale.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) {
        if (file->error() == QLockFile::LockFailedError) throw StorageLockedError();
        throw StorageIoError("Could not lock " + directory.toStdString() + ": the lock file cannot be made");
    }
    return std::unique_ptr<StorageLock>(new StorageLock(std::move(file)));
}

StorageLock::StorageLock(std::unique_ptr<QLockFile> lockFile) : file(std::move(lockFile)) {}

StorageLock::~StorageLock() = default;  // QLockFile removes the file as it goes

}  // namespace tinterra

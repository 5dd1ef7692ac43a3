#include "state/storage_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <mutex>

#include "state/storage_io_error.h"

namespace tinterra {
namespace {

// The lock files this process holds, by absolute path.
struct HeldLocks {
    std::mutex mutex;
    QSet<QString> paths;
};

HeldLocks& heldLocks() {
    static HeldLocks held;
    return held;
}

bool heldHere(const QString& path) {
    const std::lock_guard lock(heldLocks().mutex);
    return heldLocks().paths.contains(path);
}

// The machine name as QLockFile writes it: Windows records the NetBIOS name from the
// environment ("VM"), which differs from the host name QSysInfo gives ("vm") at least in case.
bool namesThisMachine(const QString& hostName) {
#ifdef Q_OS_WIN
    return hostName.compare(qEnvironmentVariable("COMPUTERNAME"), Qt::CaseInsensitive) == 0;
#else
    return hostName == QSysInfo::machineHostName();
#endif
}

// Process ids come round again: inside a container, and under Wine at every start, the next copy
// of the game often gets the id of the one that was killed. A lock that names this very process
// on this machine, which this process does not hold, was left behind by such a predecessor.
bool leftByAnEarlierSelf(QLockFile& file, const QString& path) {
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (!file.getLockInfo(&pid, &hostName, &application)) return false;
    return pid == QCoreApplication::applicationPid() && namesThisMachine(hostName) && !heldHere(path);
}

}  // namespace

std::unique_ptr<StorageLock> StorageLock::acquire(const QString& directory) {
    const QString path =
        QFileInfo(directory + QDir::separator() + QLatin1String(fileName)).absoluteFilePath();
    auto file = std::make_unique<QLockFile>(path);
    // The game holds the lock for hours: only a holder that is no longer running makes it stale.
    file->setStaleLockTime(0);
    bool locked = file->tryLock(0);
    if (!locked && file->error() == QLockFile::LockFailedError && leftByAnEarlierSelf(*file, path))
        locked = file->removeStaleLockFile() && file->tryLock(0);
    if (!locked) {
        if (file->error() == QLockFile::LockFailedError) throw StorageLockedError();
        const std::string problem =
            "Could not lock " + directory.toStdString() + ": the lock file cannot be made";
        if (file->error() == QLockFile::PermissionError) throw StorageNotWritableError(problem);
        throw StorageIoError(problem);
    }
    return std::unique_ptr<StorageLock>(new StorageLock(std::move(file), path));
}

StorageLock::StorageLock(std::unique_ptr<QLockFile> lockFile, QString lockPath)
    : file(std::move(lockFile)), path(std::move(lockPath)) {
    const std::lock_guard lock(heldLocks().mutex);
    heldLocks().paths.insert(path);
}

// The file goes before the path leaves the list: a lock naming this process is never free for
// the taking while its file is still there.
StorageLock::~StorageLock() {
    file.reset();
    const std::lock_guard lock(heldLocks().mutex);
    heldLocks().paths.remove(path);
}

}  // namespace tinterra

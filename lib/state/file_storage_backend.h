#pragma once

#include <QThreadPool>
#include <memory>

#include "state/storage_backend.h"

namespace tinterra {

class StorageLock;

// A StorageBackend on one directory, the storage root. The file of a key is the root, "/" and
// the key (Qt's separator on every system). A write never leaves a half-written file under the key:
// the bytes go to "<file>.tmp", are flushed to the disk, the old file becomes "<file>.bak" and
// the new one takes its place. Reads fall back to ".bak" when the file is missing.
//
// The file work runs on one worker thread of this backend, in the order it was asked for, so
// the UI thread never waits for the disk and operations on one key never overlap. Failures are
// StorageIoError.
class FileStorageBackend : public StorageBackend {
public:
    explicit FileStorageBackend(QString directory);
    ~FileStorageBackend() override;

    const QString& directory() const { return root; }

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray bytes) override;
    // Deletes the file with its ".bak" and any ".tmp" left behind, so that nothing reads it back.
    QCoro::Task<void> remove(QString key) override;
    void closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) override;

    // Makes the storage root exist, so that a folder that cannot be made fails at start rather
    // than at the first save.
    QCoro::Task<void> createRoot();

    // Makes the root exist and takes its lock for as long as this backend lives, so that no
    // second program writes the same files. StorageLockedError when another one holds it.
    QCoro::Task<void> lock();

    // The bytes of the key's ".bak" sibling, or no value.
    QCoro::Task<std::optional<QByteArray>> readBackup(QString key) override;
    // Moves a damaged file aside as "<file>.corrupt-<microseconds since the epoch>" so that it
    // is kept but never read again; does nothing when the file is missing.
    QCoro::Task<void> preserveCorruptPrimary(QString key) override;
    // The keys of the files directly in `folder`; backups, files being written and damaged files
    // set aside are not keys.
    QCoro::Task<std::vector<QString>> keysIn(QString folder) override;
    // Use is told by the file's modification time, which markUsed() sets to now.
    QCoro::Task<void> markUsed(QString key) override;
    QCoro::Task<qint64> trimFolder(QString folder, qint64 budget) override;
    QCoro::Task<qint64> freeSpace() override;
    // Moves the file and its ".bak" aside the same way, when neither can be read: whatever is
    // written next starts from nothing, and the damaged files stay for a grown-up to look at.
    QCoro::Task<void> setAsideDamaged(QString key);

    // The path of the key's file (the key is validated).
    QString filePath(const QString& key) const;

private:
    QString root;
    std::unique_ptr<StorageLock> held;
    std::unique_ptr<QThreadPool> worker;
};

}  // namespace tinterra

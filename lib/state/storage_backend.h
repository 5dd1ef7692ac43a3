#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

namespace tinterra {

// A store of byte buffers by storage key (see validateStorageKey). Both operations validate the
// key before anything else.
class StorageBackend {
public:
    virtual ~StorageBackend() = default;

    // The bytes stored under `key`, or no value when nothing is.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QByteArray bytes) = 0;
    // Forgets the key: a later read finds nothing. Removing a missing key is not an error.
    virtual QCoro::Task<void> remove(QString key) = 0;

    // What the write before the latest left under `key` (the file's backup), or no value. By
    // default none, for a backend that keeps no backups.
    virtual QCoro::Task<std::optional<QByteArray>> readBackup(QString key) {
        (void)key;
        co_return std::nullopt;
    }
    // Keeps the damaged bytes under `key` aside, never read again, so that a repair can write the
    // key afresh without losing them; nothing when the key holds nothing. By default the bytes
    // stay where they are (the repair then writes over them).
    virtual QCoro::Task<void> preserveCorruptPrimary(QString key) {
        (void)key;
        co_return;
    }
    // The keys of the entries directly in `folder` (a key prefix without its "/"), sorted. By
    // default none, for a backend that cannot list its entries.
    virtual QCoro::Task<std::vector<QString>> keysIn(QString folder) {
        (void)folder;
        co_return std::vector<QString>{};
    }

    // The entry was just used: it is the last that trimFolder() deletes. By default nothing.
    virtual QCoro::Task<void> markUsed(QString key) {
        (void)key;
        co_return;
    }
    // Deletes the least recently used entries below `folder` (at any depth) until the ones left
    // take at most `budget` bytes; returns the bytes they take. By default nothing is deleted and
    // nothing is counted.
    virtual QCoro::Task<qint64> trimFolder(QString folder, qint64 budget) {
        (void)folder;
        (void)budget;
        co_return 0;
    }
    // The bytes that may still be written to the storage's disk. By default no limit is known.
    virtual QCoro::Task<qint64> freeSpace() { co_return std::numeric_limits<qint64>::max(); }

    // The end of the program, on the calling thread with no event loop to wait on: lets the work
    // already running end, writes `bytes` under `key` when `bytes` is given, and lets go of what
    // the backend holds (a lock on its folder). Nothing is read or written through it afterwards.
    // Never throws: what cannot be written stays as the last write left it. By default nothing,
    // for a backend that keeps nothing beyond the program.
    virtual void closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) {
        (void)key;
        (void)bytes;
    }
};

}  // namespace tinterra

#pragma once

#include <map>

#include "state/storage_backend.h"

namespace tinterra {

// A StorageBackend held in memory: the default storage before start-up installs the real one,
// and the storage of tests. Reads and writes work on copies.
class MemoryStorageBackend : public StorageBackend {
public:
    MemoryStorageBackend() = default;
    explicit MemoryStorageBackend(std::map<QString, QByteArray> initialEntries);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray bytes) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<std::optional<QByteArray>> readBackup(QString key) override;
    QCoro::Task<void> preserveCorruptPrimary(QString key) override;
    QCoro::Task<std::vector<QString>> keysIn(QString folder) override;
    void closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) override;

    const std::map<QString, QByteArray>& entries() const { return stored; }
    // What each key held before its latest write; damaged entries set aside, by key.
    const std::map<QString, QByteArray>& backupEntries() const { return backups; }
    const std::map<QString, QByteArray>& setAside() const { return aside; }

private:
    std::map<QString, QByteArray> stored;
    std::map<QString, QByteArray> backups;
    std::map<QString, QByteArray> aside;
};

}  // namespace tinterra

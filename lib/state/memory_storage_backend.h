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
    void closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) override;

    const std::map<QString, QByteArray>& entries() const { return stored; }

private:
    std::map<QString, QByteArray> stored;
};

}  // namespace tinterra

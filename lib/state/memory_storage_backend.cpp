/*
 * A map-backed StorageBackend whose three maps stand for the files, their backups and the damaged
 * files set aside. The per-key operations validate the key first.
 */
#include "state/memory_storage_backend.h"

#include "state/storage_key.h"

namespace tinterra {

// QByteArray copies on write, so the stored bytes and the caller's never affect each other.

MemoryStorageBackend::MemoryStorageBackend(std::map<QString, QByteArray> initialEntries)
    : stored(std::move(initialEntries)) {}

QCoro::Task<std::optional<QByteArray>> MemoryStorageBackend::read(QString key) {
    validateStorageKey(key);
    const auto found = stored.find(key);
    if (found == stored.end()) co_return std::nullopt;
    // A copy: co_return moves a member out (README, Coroutines).
    std::optional<QByteArray> copy = found->second;
    co_return copy;
}

QCoro::Task<void> MemoryStorageBackend::write(QString key, QByteArray bytes) {
    validateStorageKey(key);
    const auto found = stored.find(key);
    // Only an existing entry becomes the backup; a first write leaves any earlier backup in place,
    // such as one kept after preserveCorruptPrimary.
    if (found != stored.end()) backups[key] = found->second;
    stored[key] = std::move(bytes);
    co_return;
}

QCoro::Task<void> MemoryStorageBackend::remove(QString key) {
    validateStorageKey(key);
    stored.erase(key);
    // The backup goes too, so readBackup cannot bring a removed key back.
    backups.erase(key);
    co_return;
}

QCoro::Task<std::optional<QByteArray>> MemoryStorageBackend::readBackup(QString key) {
    validateStorageKey(key);
    const auto found = backups.find(key);
    if (found == backups.end()) co_return std::nullopt;
    std::optional<QByteArray> copy = found->second;
    co_return copy;
}

QCoro::Task<void> MemoryStorageBackend::preserveCorruptPrimary(QString key) {
    validateStorageKey(key);
    const auto found = stored.find(key);
    if (found == stored.end()) co_return;
    // A later set-aside of the same key replaces this one.
    aside[key] = found->second;
    stored.erase(found);
    co_return;
}

QCoro::Task<std::vector<QString>> MemoryStorageBackend::keysIn(QString folder) {
    const QString prefix = folder + QLatin1Char('/');
    std::vector<QString> keys;
    for (const auto& [key, bytes] : stored)
        if (key.startsWith(prefix) && !key.mid(prefix.size()).contains(QLatin1Char('/'))) keys.push_back(key);
    co_return keys;
}

void MemoryStorageBackend::closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) {
    // No value leaves the entry as it was; the backup is not touched.
    if (bytes) stored[key] = *bytes;
}

}  // namespace tinterra

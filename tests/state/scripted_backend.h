#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/completion.h"
#include "state/memory_storage_backend.h"
#include "state/storage_io_error.h"

namespace tinterra::testing {

// A memory backend that counts its writes, can hold them until released and can fail them the
// way a full disk does.
class ScriptedBackend : public StorageBackend {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override { return memory.read(std::move(key)); }

    QCoro::Task<void> write(QString key, QByteArray bytes) override {
        ++writesStarted;
        if (holdWrites) {
            Completion<void> release;
            held.push_back(release);
            co_await release;
        }
        if (failWrites) throw StorageIoError("Could not write state.json: No space left on device");
        co_await memory.write(key, bytes);
        written.push_back(bytes);
    }

    QCoro::Task<void> remove(QString key) override { return memory.remove(std::move(key)); }

    void releaseHeldWrites() {
        auto waiting = std::move(held);
        held.clear();
        for (auto& release : waiting) release.complete();
    }

    MemoryStorageBackend memory;
    bool holdWrites = false;
    bool failWrites = false;
    int writesStarted = 0;
    std::vector<QByteArray> written;  // bytes of every successful write
    std::vector<Completion<void>> held;
};

}  // namespace tinterra::testing

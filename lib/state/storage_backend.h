#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <optional>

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
};

}  // namespace tinterra

/*
 * Connects the save to the provider graph and opens the real one at start-up. appStorageProvider's
 * own value is an empty in-memory storage, and storageErrorProvider reads the status again each
 * time that storage signals a change. openNativeStorage asks the native side for the data
 * directory, locks its "tinterra" folder, then either opens the save or starts over.
 */
#include "state/storage_providers.h"

#include "platform/method_channel.h"
#include "state/file_storage_backend.h"
#include "state/memory_storage_backend.h"
#include "state/platform_channel.h"

namespace tinterra {

const Provider<std::shared_ptr<AppStorage>> appStorageProvider("appStorageProvider", [](Ref&) {
    return std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
});

const Provider<StorageStatus> storageErrorProvider("storageErrorProvider", [](Ref& ref) {
    const std::shared_ptr<AppStorage> storage = ref.watch(appStorageProvider);
    ref.invalidateOn(storage.get(), &AppStorage::statusChanged);
    return storage->status();
});

QCoro::Task<std::shared_ptr<AppStorage>> openNativeStorage(StorageStart start) {
    const MethodChannel channel(QString::fromLatin1(platformChannelName));
    const QString method = QStringLiteral("dataDirectory");
    const QVariant answer = co_await channel.invokeMethod(method);
    // An answer of any type other than a string counts as empty and fails just below.
    const QString directory = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
    if (directory.isEmpty()) throw StateError("No application data directory");
    auto backend = std::make_shared<FileStorageBackend>(directory + QStringLiteral("/tinterra"));
    // Before anything is read: a second copy of the game must leave the save alone.
    co_await backend->lock();
    if (start == StorageStart::fresh) {
        auto starting = AppStorage::startOver(backend);
        std::shared_ptr<AppStorage> fresh = co_await std::move(starting);
        co_return fresh;
    }
    std::shared_ptr<AppStorage> storage = co_await AppStorage::open(backend);
    co_return storage;
}

}  // namespace tinterra

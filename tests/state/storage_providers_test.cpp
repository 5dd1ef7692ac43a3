/*
 * Checks the storage providers and openNativeStorage. Without an override, the container gives an
 * empty save over a memory backend and no error. storageErrorProvider follows the write failures
 * and recoveries of an overridden storage. openNativeStorage asks the native side for
 * "dataDirectory" and opens a file backend in its "tinterra" subfolder. NativeSide installs that
 * native side for one test, and the folder lock refuses a second open.
 */
#include "state/storage_providers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/method_channel.h"
#include "progress_fixtures.h"
#include "scripted_backend.h"
#include "state/file_storage_backend.h"
#include "state/platform_channel.h"
#include "state/storage_lock.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;

// Installs a native side answering "dataDirectory" for one test.
class NativeSide {
public:
    // Only "dataDirectory" is answered; any other method throws MissingPluginException. An
    // exception thrown by `answer` leaves the handler's coroutine to the caller.
    explicit NativeSide(std::function<QVariant()> answer) {
        MethodChannel::setHandler(
            platformChannelName,
            [answer](const QString& method, const QVariantMap&) -> QCoro::Task<QVariant> {
                if (method != "dataDirectory") throw MissingPluginException(method, platformChannelName);
                co_return answer();
            });
    }
    // An empty handler removes the native side, so a later test, or the end of the loop in
    // FailsWithoutAUsableDataDirectory, sees none.
    ~NativeSide() { MethodChannel::setHandler(platformChannelName, {}); }
};

TEST(StorageProviders, TheDefaultStorageIsAnEmptyMemorySave) {
    StateContainer container;
    const auto storage = container.read(appStorageProvider);
    EXPECT_TRUE(storage->sections().empty());
    EXPECT_NE(dynamic_cast<MemoryStorageBackend*>(&storage->backend()), nullptr);
    EXPECT_TRUE(container.read(storageErrorProvider).isNull());
}

// The first flush throws because failWrites makes ScriptedBackend throw StorageIoError, and
// container.flush() passes the new status to the listener. A second flush with writes allowed
// succeeds and clears the error. The listener may run more than twice, so only the first message
// (the backend's text) and the last (empty, no error) are checked.
TEST(StorageProviders, TheErrorEntryFollowsTheStatus) {
    auto backend = std::make_shared<testing::ScriptedBackend>();
    auto storage = std::make_shared<AppStorage>(backend);
    StateContainer container({appStorageProvider.overrideWithValue(storage)});
    std::vector<std::string> seen;
    Subscription subscription = container.listen(
        storageErrorProvider, [&](const StorageStatus& status) { seen.push_back(status.message()); });
    EXPECT_TRUE(container.read(storageErrorProvider).isNull());

    backend->failWrites = true;
    storage->update("settings", {{"sparkle", true}, {"numbers", true}});
    EXPECT_ANY_THROW(awaitValue(storage->flush()));
    container.flush();
    EXPECT_TRUE(container.read(storageErrorProvider).isError());

    backend->failWrites = false;
    awaitValue(storage->flush());
    container.flush();
    EXPECT_TRUE(container.read(storageErrorProvider).isNull());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), "Could not write state.json: No space left on device");
    EXPECT_EQ(seen.back(), "");
}

// The backend's folder is the answered path plus "/tinterra", and state.json exists there only
// once flush has written the update.
TEST(OpenNativeStorage, OpensTheSaveInTheTinterraFolderOfTheDataDirectory) {
    QTemporaryDir data;
    NativeSide native([&] { return QVariant(data.path()); });
    const auto storage = awaitValue(openNativeStorage());
    const auto* backend = dynamic_cast<FileStorageBackend*>(&storage->backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->directory(), data.path() + "/tinterra");
    storage->update("settings", {{"sparkle", true}, {"numbers", true}, {"language", nullptr}});
    awaitValue(storage->flush());
    EXPECT_TRUE(QFile::exists(data.path() + "/tinterra/state.json"));
}

// A child double-clicking twice: the second copy is refused before it reads or writes anything.
TEST(OpenNativeStorage, ASecondCopyOnTheSameFolderIsRefused) {
    // `first` stays alive and holds the folder's lock, so the second open throws
    // StorageLockedError. The save's bytes are unchanged and the folder holds only state.json and
    // the lock file.
    QTemporaryDir data;
    NativeSide native([&] { return QVariant(data.path()); });
    const auto first = awaitValue(openNativeStorage());
    first->update("settings", {{"sparkle", true}, {"numbers", true}, {"language", nullptr}});
    awaitValue(first->flush());
    QFile save(data.path() + "/tinterra/state.json");
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    const QByteArray before = save.readAll();

    EXPECT_EQ(testing::messageOf<StorageLockedError>([] { awaitValue(openNativeStorage()); }),
              "Tinterra is already open.");
    save.seek(0);
    EXPECT_EQ(save.readAll(), before);
    EXPECT_EQ(QDir(data.path() + "/tinterra").entryList(QDir::Files),
              (QStringList{"state.json", StorageLock::fileName}));
}

// No value, a null string, an empty string and a non-string all give the same StateError. Each
// NativeSide is removed at the end of its loop pass, so the call after the loop finds no handler
// at all.
TEST(OpenNativeStorage, FailsWithoutAUsableDataDirectory) {
    for (const QVariant& answer : {QVariant(), QVariant(QString()), QVariant(QString("")), QVariant(42)}) {
        NativeSide native([answer] { return answer; });
        EXPECT_EQ(testing::messageOf<StateError>([] { awaitValue(openNativeStorage()); }),
                  "No application data directory")
            << answer.typeName();
    }
    EXPECT_THROW(awaitValue(openNativeStorage()), MissingPluginException);  // no native side at all
}

// The native side's own exception reaches the caller with its type kept.
TEST(OpenNativeStorage, ANativeErrorFailsTheOpenWithThatError) {
    NativeSide native([]() -> QVariant { throw PlatformException("unavailable", "no home"); });
    EXPECT_THROW(awaitValue(openNativeStorage()), PlatformException);
}

}  // namespace
}  // namespace tinterra

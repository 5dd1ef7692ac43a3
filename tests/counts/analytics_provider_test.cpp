/*
 * Checks how analyticsProvider builds its session from the container's storage and settings.
 * NativeDirectory installs a platform-channel handler that answers analyticsDirectory with a fixed
 * value, counts those calls and removes itself when destroyed. The tests show that the native
 * choice directory is asked for only when storage is file-backed and the settings name an allowed
 * collector endpoint. A consent file written there then turns counting on. The session is awaited
 * ready before enabled is read, and disposing the container disposes the session.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "analytics/analytics_providers.h"
#include "counts_support.h"
#include "platform/method_channel.h"
#include "state/file_storage_backend.h"
#include "state/memory_storage_backend.h"
#include "state/platform_channel.h"
#include "state/storage_providers.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::HttpsTestServer;

// The native side of the platform channel, answering "analyticsDirectory" with a fixed value.
class NativeDirectory {
public:
    explicit NativeDirectory(QVariant answer) {
        MethodChannel::setHandler(
            QString::fromLatin1(platformChannelName),
            [this, answer](const QString& method, const QVariantMap&) -> QCoro::Task<QVariant> {
                if (method == "analyticsDirectory") ++calls;
                co_return answer;
            });
    }
    // Clearing the handler on destruction keeps one answer from reaching the next test, or the
    // next loop iteration.
    ~NativeDirectory() { MethodChannel::setHandler(QString::fromLatin1(platformChannelName), {}); }

    int calls = 0;
};

class AnalyticsProviderTest : public testing::CollectorServerTest {
protected:
    // Each call makes new storage over saveDir, so tests that use it are file-backed.
    std::shared_ptr<AppStorage> fileStorage() {
        return std::make_shared<AppStorage>(std::make_shared<FileStorageBackend>(saveDir.path()));
    }

    void writeConsent() {
        QFile file(choiceDir.filePath("choice-v1.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A version 1 consent with a stored day. Once counting starts the session moves that day
        // forward by one, as the countedDay check below shows.
        file.write(R"({"version":1,"consent":true,"day":"2026-03-01"})");
    }

    QTemporaryDir saveDir;
    QTemporaryDir choiceDir;
};

TEST_F(AnalyticsProviderTest, TheStandardBuildNeverAsksForTheChoiceDirectory) {
    // Only builds without an endpoint are checked. A consent file and a native side that would
    // answer are set up so that any request would show up in calls.
    if (!AnalyticsSettings::ofBuild().endpoint.isEmpty())
        GTEST_SKIP() << "this build names a counts endpoint";
    writeConsent();
    NativeDirectory native(choiceDir.path());
    StateContainer container({appStorageProvider.overrideWithValue(fileStorage())});
    auto session = container.read(analyticsProvider);
    awaitValue(session->ready());
    EXPECT_EQ(native.calls, 0);
    EXPECT_FALSE(session->enabled());
}

TEST_F(AnalyticsProviderTest, AFileSaveAndAnAllowedEndpointReadTheNativeChoiceFile) {
    ASSERT_NE(server, nullptr);
    writeConsent();
    NativeDirectory native(choiceDir.path());
    StateContainer container(
        {appStorageProvider.overrideWithValue(fileStorage()),
         analyticsSettingsProvider.overrideWithValue(testing::collectorSettings(*server))});
    auto session = container.read(analyticsProvider);
    awaitValue(session->ready());
    EXPECT_EQ(native.calls, 1);
    EXPECT_TRUE(session->enabled());
    // countedDay is one day after the stored one, which shows the file was both read and acted on.
    EXPECT_EQ(session->countedDay(), "2026-03-02");
}

TEST_F(AnalyticsProviderTest, AMemorySaveKeepsTheChoiceInMemory) {
    ASSERT_NE(server, nullptr);
    writeConsent();
    NativeDirectory native(choiceDir.path());
    StateContainer container(
        {appStorageProvider.overrideWithValue(
             std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>())),
         analyticsSettingsProvider.overrideWithValue(testing::collectorSettings(*server))});
    auto session = container.read(analyticsProvider);
    awaitValue(session->ready());
    // Memory storage never reaches the native side, even with an allowed endpoint and a consent
    // file present.
    EXPECT_EQ(native.calls, 0);
    EXPECT_FALSE(session->enabled());
}

TEST_F(AnalyticsProviderTest, NoNativeDirectoryLeavesCountingOff) {
    ASSERT_NE(server, nullptr);
    // A null, an empty string and a number are each taken as no directory.
    for (const QVariant& answer : {QVariant(), QVariant(QString()), QVariant(42)}) {
        SCOPED_TRACE(answer.typeName() ? answer.typeName() : "null");
        NativeDirectory native(answer);
        // nativeAnalyticsPreferences fails with this message for each answer, and a session built
        // afterwards still becomes ready, with counting off.
        EXPECT_EQ(testing::awaitError<StateError>(nativeAnalyticsPreferences()),
                  "Analytics preference directory unavailable");
        StateContainer container(
            {appStorageProvider.overrideWithValue(fileStorage()),
             analyticsSettingsProvider.overrideWithValue(testing::collectorSettings(*server))});
        auto session = container.read(analyticsProvider);
        awaitValue(session->ready());
        EXPECT_FALSE(session->enabled());
    }
}

TEST_F(AnalyticsProviderTest, DisposingTheContainerDisposesTheSession) {
    std::shared_ptr<AnalyticsSession> session;
    {
        StateContainer container;
        session = container.read(analyticsProvider);
        // The shared pointer keeps the session alive after the container's scope ends, so disposed
        // can be read afterwards.
        EXPECT_FALSE(session->disposed());
    }
    EXPECT_TRUE(session->disposed());
}

}  // namespace
}  // namespace tinterra

/*
 * Tests the native platform channel handler: once registered, channel methods called by name
 * report the data and analytics folders, and openNativeStorage opens the save below the data
 * folder. On Windows the data folder is compared with the local application data known folder;
 * elsewhere the XDG data home rules are checked by setting HOME and XDG_DATA_HOME per case. A
 * final test checks that unknown methods fail and that added methods are served.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <shlobj.h>
#endif

#include "native/platform_channel_handler.h"
#include "platform/method_channel.h"
#include "state/platform_channel.h"
#include "state/storage_providers.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;

// Sets (or, with no value, removes) an environment variable for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variableName, std::optional<QByteArray> value)
        : name(variableName), saved(qgetenv(variableName)), wasSet(qEnvironmentVariableIsSet(variableName)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (wasSet) {
            qputenv(name, saved);
        } else {
            qunsetenv(name);
        }
    }

private:
    const char* name;
    QByteArray saved;
    bool wasSet;
};

class NativePlatformChannel : public ::testing::Test {
protected:
    void SetUp() override { native::registerPlatformChannel(); }
    // Clearing the handler after each test leaves the channel with no handler for the next one.
    void TearDown() override { MethodChannel::setHandler(platformChannelName, {}); }

    QString call(const QString& method) {
        const MethodChannel channel(platformChannelName);
        // Waits for the channel's reply and reads it as text.
        return awaitValue(channel.invokeMethod(method)).toString();
    }

    // A fresh folder per test, used as HOME or as the data home.
    QTemporaryDir home;
};

#ifdef Q_OS_WIN
// The save and the counts' choice live in the user's local (not roaming) application data folder.
TEST_F(NativePlatformChannel, DataDirectoryIsTheLocalApplicationDataFolder) {
    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known), S_OK);
    const QString localAppData = QDir::fromNativeSeparators(QString::fromWCharArray(known));
    // The path is allocated by the shell call and must be freed with CoTaskMemFree once copied.
    CoTaskMemFree(known);
    // cleanPath evens out separators and trailing slashes before comparing.
    EXPECT_EQ(QDir::cleanPath(call("dataDirectory")), QDir::cleanPath(localAppData));

    const QString analytics = call("analyticsDirectory");
    EXPECT_EQ(QDir::cleanPath(analytics), QDir::cleanPath(localAppData + "/tinterra-analytics"));
    EXPECT_TRUE(QFileInfo(analytics).isDir());
}
#else
TEST_F(NativePlatformChannel, DataDirectoryFollowsTheXdgRules) {
    const QByteArray homePath = home.path().toUtf8();
    ScopedEnvironment homeVariable("HOME", homePath);
    struct Case {
        const char* name;
        std::optional<QByteArray> xdgDataHome;
        QString expected;
    };
    // Only an absolute XDG_DATA_HOME is used; an unset, empty or relative value falls back to
    // $HOME/.local/share.
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", homePath + "/xdg/data", home.path() + "/xdg/data"},
        {"XDG_DATA_HOME unset", std::nullopt, home.path() + "/.local/share"},
        {"XDG_DATA_HOME empty", QByteArray(), home.path() + "/.local/share"},
        {"XDG_DATA_HOME relative", QByteArray("relative/data"), home.path() + "/.local/share"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(call("dataDirectory"), c.expected) << c.name;
    }
}

TEST_F(NativePlatformChannel, TheSaveOpensBelowTheDataDirectory) {
    ScopedEnvironment xdg("XDG_DATA_HOME", home.path().toUtf8());
    const auto storage = awaitValue(openNativeStorage());
    // After the flush the save lies in a tinterra folder directly below the data home.
    storage->update("settings", {{"sparkle", true}, {"numbers", true}, {"language", nullptr}});
    awaitValue(storage->flush());
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/tinterra/state.json"));
}

TEST_F(NativePlatformChannel, AnalyticsDirectoryIsAWritableFolderOfTheUser) {
    ScopedEnvironment xdg("XDG_DATA_HOME", home.path().toUtf8());
    const QString directory = call("analyticsDirectory");
    EXPECT_EQ(directory, home.path() + "/tinterra-analytics");
    // The call itself creates the analytics folder, and the probe shows it can be written to.
    EXPECT_TRUE(QFileInfo(directory).isDir());
    QFile probe(directory + "/choice-v1.json");
    EXPECT_TRUE(probe.open(QIODevice::WriteOnly));
}

TEST_F(NativePlatformChannel, WithoutAHomeThereIsNoDataDirectory) {
    ScopedEnvironment homeVariable("HOME", std::nullopt);
    ScopedEnvironment xdg("XDG_DATA_HOME", std::nullopt);
    // With neither variable set there is no data folder, shown as empty text, and opening storage
    // fails with StateError.
    EXPECT_EQ(call("dataDirectory"), "");
    EXPECT_EQ(call("analyticsDirectory"), "");
    EXPECT_THROW(awaitValue(openNativeStorage()), StateError);
}
#endif

TEST_F(NativePlatformChannel, MethodsNobodyAddedAreNotImplemented) {
    // A method never added makes the call fail with MissingPluginException.
    EXPECT_THROW(call("printImage"), MissingPluginException);
    // Methods can still be added after the handler is registered; this one echoes its "text"
    // argument.
    native::addNativeMethod("echoForTest", [](const QVariantMap& arguments) -> QCoro::Task<QVariant> {
        co_return arguments.value("text");
    });
    const MethodChannel channel(platformChannelName);
    const QVariantMap arguments{{"text", "hello"}};
    EXPECT_EQ(awaitValue(channel.invokeMethod("echoForTest", arguments)).toString(), "hello");
}

}  // namespace
}  // namespace tinterra

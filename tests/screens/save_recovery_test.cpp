#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <nlohmann/json.hpp>

#include "app/filled_button.h"
#include "catalogue/creation_store.h"
#include "main/app_root.h"
#include "main/storage_bootstrap.h"
#include "native/platform_channel_handler.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "screens/library_screen.h"
#include "screens/picture_row.h"
#include "screens/recovery_banner.h"
#include "state/file_storage_backend.h"
#include "state/storage_providers.h"
#include "support/files.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra::testing {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : variable(name), previous(qgetenv(name)), wasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (wasSet)
            qputenv(variable, previous);
        else
            qunsetenv(variable);
    }

private:
    const char* variable;
    QByteArray previous;
    bool wasSet;
};

// The save holds what the backup held (the game may have written more since).
void expectRecovered(const QByteArray& save) {
    const auto json = nlohmann::json::parse(save.toStdString(), nullptr, false);
    ASSERT_TRUE(json.is_object()) << save.toStdString();
    EXPECT_EQ(json.value("version", 0), 1);
    EXPECT_EQ(json["sections"]["settings"]["sparkle"], false) << save.toStdString();
}

// A user's data folder of the test's own with the content service out of reach, and the game as
// it starts on it: the save opened from that folder, then the app root with the Library, the
// shipped pictures standing in for the content service.
class SaveRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        native::registerPlatformChannel();
    }

    // Starts the game; the Library once it shows its rows and its recovery banner, else null.
    LibraryScreen* libraryWithBanner() {
        bootstrap = std::make_unique<StorageBootstrap>(
            [] { return openNativeStorage(); },
            [this](StateContainer& container) { return new AppRoot(container, frames); }, frames);
        bootstrap->resize(1280, 720);
        bootstrap->show();
        LibraryScreen* library = nullptr;
        const bool shown = waitUntil([&] {
            library = bootstrap->app() ? bootstrap->app()->findChild<LibraryScreen*>() : nullptr;
            return library && library->recoveryBanner() && !library->rows().empty();
        });
        return shown ? library : nullptr;
    }

    QTemporaryDir home;
    ScopedEnvironment data{"XDG_DATA_HOME", home.path().toUtf8()};
    ScopedEnvironment offline{"TINTERRA_CONTENT_BASE", "https://127.0.0.1:9/api/"};
    const QString folder = home.path() + "/tinterra";
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    std::unique_ptr<StorageBootstrap> bootstrap;
};

TEST_F(SaveRecoveryTest, ADamagedSaveIsRecoveredFromItsBackupAndTheLibrarySaysSo) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray damaged = R"({"version":1,"sections":{"settings":{"spar)";
    const QByteArray backup = R"({"version":1,"sections":{"settings":{"sparkle":false,"numbers":true}}})";
    writeFile(folder + "/state.json", damaged);
    writeFile(folder + "/state.json.bak", backup);

    LibraryScreen* library = libraryWithBanner();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(bootstrap->stage(), StorageBootstrap::Stage::opened);
    EXPECT_EQ(library->recoveryBanner()->message(),
              "The latest save was damaged. Your previous complete save was recovered.");

    // The backup is the save again and the damaged file is kept aside, not lost.
    expectRecovered(readFile(folder + "/state.json"));
    const QStringList kept = QDir(folder).entryList({"state.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder + "/" + kept.front()), damaged);
}

// A 2 × 2 picture of the child's own, as a photo would give.
pixfmt::PixPicture ownPicture(const std::string& title) {
    pixfmt::PixPicture picture;
    picture.id = "my-own";
    picture.title = title;
    picture.palette = {"#CC3322", "#2244AA"};
    picture.frames = {{.width = 2, .height = 2, .cells = {0, 1, 1, 0}}};
    picture.par = 80;
    return picture;
}

// The list of the child's own pictures damaged on the disk beside its intact backup: the Library
// shows every picture again and says what happened, once.
TEST_F(SaveRecoveryTest, ADamagedListOfOwnPicturesComesBackAndTheLibrarySaysSo) {
    {
        auto store = std::make_shared<CreationStore>(std::make_shared<FileStorageBackend>(folder));
        awaitValue(store->add(ownPicture("First")));
        awaitValue(store->add(ownPicture("Second")));
    }
    writeFile(folder + "/creations/index.json", R"({"version":1,"pictures":[{"id")");

    LibraryScreen* library = libraryWithBanner();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->recoveryBanner()->message(),
              "The list of your own pictures was damaged. Every picture that could be found was recovered.");
    ASSERT_NE(library->myPictures(), nullptr);
    EXPECT_EQ(library->myPictures()->tiles().size(), 2u);

    QTest::mouseClick(library->recoveryBanner()->okButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return library->recoveryBanner() == nullptr; }));
    EXPECT_FALSE(library->recoveryShown());
}

// The same with the real program: it opens the recovered save, shows the Library with its rows
// and, asked to, quits after that first frame.
TEST_F(SaveRecoveryTest, TheProgramStartsFromTheBackupOfADamagedSave) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray damaged = "not a save {";
    const QByteArray backup = R"({"version":1,"sections":{"settings":{"sparkle":false,"numbers":true}}})";
    writeFile(folder + "/state.json", damaged);
    writeFile(folder + "/state.json.bak", backup);

    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TINTERRA_QUIT_AFTER_FIRST_FRAME", "1");
    environment.insert("TINTERRA_CONTENT_BASE", "https://127.0.0.1:9/api/");
    game.setProcessEnvironment(environment);
    game.start(qEnvironmentVariable("TINTERRA_BIN_DIR") + "/tinterra", {});
    ASSERT_TRUE(game.waitForFinished(60000)) << "the game did not quit after its first frame";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();

    expectRecovered(readFile(folder + "/state.json"));
    const QStringList kept = QDir(folder).entryList({"state.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder + "/" + kept.front()), damaged);
}

}  // namespace
}  // namespace tinterra::testing

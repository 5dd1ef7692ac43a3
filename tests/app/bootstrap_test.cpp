/*
 * Tests StorageBootstrap, which runs a storage opener it is given, shows a turning spinner while
 * an attempt runs and, on failure, a message with a retry button or, for a damaged save, a
 * hold-to-confirm fresh start. On success it builds the app through the given factory inside a
 * StateContainer that provides the opened storage. ScriptedOpener plays a list of outcomes and
 * error kinds, while DamagedSaveTest opens real files in a temporary folder. One test checks that
 * the app and any sheet over its window are destroyed while the container still exists.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/filled_button.h"
#include "app/progress_spinner.h"
#include "main/storage_bootstrap.h"
#include "overlays/modal_sheet.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/state_container.h"
#include "privacy/hold_button.h"
#include "state/app_storage.h"
#include "state/file_storage_backend.h"
#include "state/local_clock.h"
#include "state/memory_storage_backend.h"
#include "state/storage_io_error.h"
#include "state/storage_lock.h"
#include "state/storage_providers.h"
#include "support/files.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::waitUntil;

// Opens storage as scripted: each attempt fails or yields a storage, after the event loop ran.
struct ScriptedOpener {
    std::vector<bool> outcomes;      // true: the attempt succeeds
    bool heldByAnotherCopy = false;  // how the failing attempts fail
    bool notWritable = false;
    int calls = 0;
    std::shared_ptr<AppStorage> storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());

    QCoro::Task<std::shared_ptr<AppStorage>> open() {
        // One outcome per call, in order; at() throws if an attempt runs past the script.
        const bool succeeds = outcomes.at(static_cast<size_t>(calls++));
        // Yields to the event loop first, so a test sees the opening stage before the outcome.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // A failing attempt throws by the flags, checked in this order: held by another copy, then
        // not writable, then a plain state error.
        if (!succeeds && heldByAnotherCopy) throw StorageLockedError();
        if (!succeeds && notWritable)
            throw StorageNotWritableError("Could not lock /data: permission denied");
        if (!succeeds) throw StateError("No application data directory");
        std::shared_ptr<AppStorage> opened = storage;  // the fixture keeps its own handle
        co_return opened;
    }
};

class BootstrapTest : public ::testing::Test {
protected:
    std::unique_ptr<StorageBootstrap> start(std::vector<bool> outcomes) {
        opener.outcomes = std::move(outcomes);
        // The factory counts builds, records the storage the container provides and returns a bare
        // widget as the app.
        auto bootstrap = std::make_unique<StorageBootstrap>([this] { return opener.open(); },
                                                            [this](StateContainer& container) {
                                                                ++appsBuilt;
                                                                seenStorage =
                                                                    container.read(appStorageProvider);
                                                                return new QWidget;
                                                            },
                                                            frames);
        bootstrap->resize(640, 480);
        // Shown so the visibility of the spinner, message and buttons can be checked.
        bootstrap->show();
        return bootstrap;
    }

    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    ScriptedOpener opener;
    int appsBuilt = 0;
    std::shared_ptr<AppStorage> seenStorage;
};

TEST_F(BootstrapTest, ShowsProgressThenTheMessageAndOpensTheAppAfterTryAgain) {
    // The first attempt fails and the second succeeds.
    auto bootstrap = start({false, true});
    ASSERT_EQ(bootstrap->stage(), StorageBootstrap::Stage::opening);
    ASSERT_NE(bootstrap->progress(), nullptr);
    EXPECT_TRUE(bootstrap->progress()->isVisible());
    EXPECT_TRUE(bootstrap->progress()->isTurning());
    EXPECT_EQ(bootstrap->retryButton(), nullptr);  // no button while an attempt runs

    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }));
    ASSERT_NE(bootstrap->failureMessage(), nullptr);
    EXPECT_TRUE(bootstrap->failureMessage()->isVisible());
    EXPECT_EQ(bootstrap->failureMessage()->text(),
              "Your saved paintings could not be opened. Please try again.");
    ASSERT_NE(bootstrap->retryButton(), nullptr);
    EXPECT_EQ(bootstrap->retryButton()->text(), "Try again");
    // The spinner is gone once the attempt has failed.
    EXPECT_EQ(bootstrap->progress(), nullptr);
    testing::settleEvents();
    EXPECT_EQ(opener.calls, 1);  // nothing retries on its own
    EXPECT_EQ(appsBuilt, 0);

    QTest::mouseClick(bootstrap->retryButton(), Qt::LeftButton);
    // Clicking starts the next attempt at once, before the event loop runs.
    EXPECT_EQ(bootstrap->stage(), StorageBootstrap::Stage::opening);
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
    EXPECT_EQ(opener.calls, 2);
    EXPECT_EQ(appsBuilt, 1);
    EXPECT_EQ(seenStorage, opener.storage);  // the app's entries read the opened save
    ASSERT_NE(bootstrap->container(), nullptr);
    // The app widget finds the bootstrap's container through StateContainer::of.
    EXPECT_EQ(StateContainer::of(bootstrap->app()), bootstrap->container());
    EXPECT_TRUE(bootstrap->app()->isVisible());
}

TEST_F(BootstrapTest, AStorageThatOpensAtOnceGoesStraightToTheApp) {
    auto bootstrap = start({true});
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
    EXPECT_EQ(appsBuilt, 1);
    EXPECT_EQ(opener.calls, 1);
}

TEST_F(BootstrapTest, FailsAgainAsOftenAsTheStorageDoes) {
    auto bootstrap = start({false, false, true});
    // Two failures each need their own click before the third, succeeding attempt.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }))
            << attempt;
        bootstrap->retryButton()->click();
    }
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
    EXPECT_EQ(opener.calls, 3);
}

// A second copy of the game must not offer to try again: that would only fail again, or win the
// save from the first copy once it closes. (That it then quits is shown with two real processes.)
TEST_F(BootstrapTest, AnotherCopyHoldingTheSaveIsSaidWithoutARetry) {
    opener.heldByAnotherCopy = true;
    auto bootstrap = start({false});
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }));
    ASSERT_NE(bootstrap->failureMessage(), nullptr);
    EXPECT_TRUE(bootstrap->failureMessage()->isVisible());
    EXPECT_EQ(bootstrap->failureMessage()->text(), "Tinterra is already open.");
    ASSERT_NE(bootstrap->retryButton(), nullptr);
    // The retry button exists but stays hidden.
    EXPECT_FALSE(bootstrap->retryButton()->isVisible());
    testing::settleEvents();
    // Only one attempt ran: nothing retries after the locked error.
    EXPECT_EQ(opener.calls, 1);
    EXPECT_EQ(appsBuilt, 0);
}

// A folder without the right to write is said as such: trying again helps only once a grown-up
// has changed its rights, so the button stays.
TEST_F(BootstrapTest, AFolderThatCannotBeWrittenIsSaidAsSuch) {
    opener.notWritable = true;
    auto bootstrap = start({false, true});
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }));
    EXPECT_EQ(
        bootstrap->failureMessage()->text(),
        "Your paintings cannot be saved here: the game's folder cannot be written. Please ask a grown-up.");
    ASSERT_NE(bootstrap->retryButton(), nullptr);
    EXPECT_TRUE(bootstrap->retryButton()->isVisible());
    // Unlike the locked case the button is shown, and clicking it opens the storage once the
    // opener succeeds.
    bootstrap->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
}

// Notes, when it goes, whether the container it was built on was still there.
class ContainerReader : public QWidget {
public:
    ContainerReader(StateContainer& container, bool* containerLived)
        : read(&container), lived(containerLived) {}
    // QPointer turns null once the container is destroyed, so lived records whether it outlived
    // this widget.
    ~ContainerReader() override { *lived = !read.isNull(); }

private:
    QPointer<StateContainer> read;
    bool* lived;
};

TEST_F(BootstrapTest, TheAppAndTheOverlaysOverTheWindowGoBeforeTheContainer) {
    // Standalone, the bootstrap is its own window, owned through standalone; hosted, it is a child
    // that window owns.
    for (const bool inHostWindow : {false, true}) {
        bool appSawContainer = false;
        bool overlaySawContainer = false;
        // The fixture's opener is reused, so its script and call count restart each round.
        opener.outcomes = {true};
        opener.calls = 0;
        auto window = std::make_unique<QWidget>();
        auto* bootstrap = new StorageBootstrap(
            [this] { return opener.open(); },
            [&](StateContainer& container) { return new ContainerReader(container, &appSawContainer); },
            frames, inHostWindow ? window.get() : nullptr);
        std::unique_ptr<QWidget> standalone(inHostWindow ? nullptr : bootstrap);
        bootstrap->window()->resize(640, 480);
        bootstrap->window()->show();
        ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
        // A sheet over the window, whose content reads the container (as the language list does).
        ASSERT_NE(showModalSheet(bootstrap->app(), frames,
                                 new ContainerReader(*bootstrap->container(), &overlaySawContainer)),
                  nullptr);
        // Exactly one sheet sits on the app's window while both readers are alive.
        ASSERT_EQ(bootstrap->app()->window()->findChildren<ModalSheet*>().size(), 1u);

        // Destroys the hosted setup through its window and the standalone one through standalone;
        // the pointer that is empty in a round does nothing.
        window.reset();
        standalone.reset();
        // Both readers saw the container alive when they went, so app and sheet go before the
        // container.
        EXPECT_TRUE(appSawContainer) << inHostWindow;
        EXPECT_TRUE(overlaySawContainer) << inHostWindow;
    }
}

// A save that is damaged with no usable backup: the child cannot play until a grown-up starts
// over. The damaged files stay, set aside; only what cannot be read is left behind.
class DamagedSaveTest : public BootstrapTest {
protected:
    std::unique_ptr<StorageBootstrap> startOnFolder() {
        // Opens the real files in the temporary folder; the fresh start below starts over in the
        // same folder, timed by holdClock.
        auto bootstrap = std::make_unique<StorageBootstrap>(
            [this] { return AppStorage::open(std::make_shared<FileStorageBackend>(folder.path())); },
            [this](StateContainer& container) {
                ++appsBuilt;
                seenStorage = container.read(appStorageProvider);
                return new QWidget;
            },
            frames);
        // Offered before showing, so a damaged save can show the fresh-start button.
        bootstrap->offerFreshStart(
            [this] { return AppStorage::startOver(std::make_shared<FileStorageBackend>(folder.path())); },
            holdClock);
        bootstrap->resize(640, 480);
        bootstrap->show();
        return bootstrap;
    }

    void hold(StorageBootstrap& bootstrap, std::chrono::milliseconds howLong) {
        HoldButton* button = bootstrap.freshStartButton();
        ASSERT_NE(button, nullptr);
        QTest::mousePress(button, Qt::LeftButton);
        holdClock->advance(howLong);
        // A long enough hold may already have removed the button, so it is released only if one is
        // still there.
        if (bootstrap.freshStartButton()) QTest::mouseRelease(button, Qt::LeftButton);
    }

    QStringList files() const {
        // Files only, by name, so the two files set aside come in a fixed order.
        return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
    std::shared_ptr<ManualLocalClock> holdClock =
        std::make_shared<ManualLocalClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
};

TEST_F(DamagedSaveTest, AGrownUpStartsOverAndTheDamagedFilesAreKeptAside) {
    // A save cut off part way and a backup that is not a save, so neither can be used.
    const QByteArray damaged = "{\"version\":1,\"sections\":";
    const QByteArray damagedBackup = "not a save at all";
    testing::writeFile(folder.filePath("state.json"), damaged);
    testing::writeFile(folder.filePath("state.json.bak"), damagedBackup);
    auto bootstrap = startOnFolder();
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }));
    EXPECT_EQ(bootstrap->failureMessage()->text(),
              "Your saved paintings could not be opened. Please try again.");
    ASSERT_NE(bootstrap->freshStartButton(), nullptr);
    EXPECT_TRUE(bootstrap->freshStartButton()->isVisible());
    EXPECT_EQ(bootstrap->freshStartButton()->text(), "Start with a new save");

    hold(*bootstrap, std::chrono::milliseconds(1500));  // let go too soon: nothing happens
    testing::settleEvents();
    EXPECT_EQ(bootstrap->stage(), StorageBootstrap::Stage::failed);
    // Both damaged files are still in place, unrenamed.
    EXPECT_EQ(files(), (QStringList{"state.json", "state.json.bak"}));

    // A 2 s hold is long enough, so the threshold lies above 1.5 s and at most 2 s.
    hold(*bootstrap, std::chrono::milliseconds(2000));
    ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::opened; }));
    EXPECT_EQ(appsBuilt, 1);
    ASSERT_NE(seenStorage, nullptr);
    // The fresh save starts with no sections.
    EXPECT_TRUE(seenStorage->sections().empty());
    const QStringList kept = files();
    // Only the two files set aside: starting over writes no new state.json yet.
    ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
    // ".bak.corrupt-" sorts before ".corrupt-", so the backup comes first.
    EXPECT_TRUE(kept[0].startsWith("state.json.bak.corrupt-")) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].startsWith("state.json.corrupt-")) << kept[1].toStdString();
    // Each kept file holds its damaged bytes unchanged.
    EXPECT_EQ(testing::readFile(folder.filePath(kept[0])), damagedBackup);
    EXPECT_EQ(testing::readFile(folder.filePath(kept[1])), damaged);

    // The new save is written as any other, beside what was kept.
    seenStorage->update("settings", Json{{"sparkle", true}, {"numbers", true}, {"language", nullptr}});
    // The first flush writes state.json beside the kept files.
    testing::awaitValue(seenStorage->flush());
    EXPECT_TRUE(files().contains("state.json"));
}

TEST_F(DamagedSaveTest, OnlyADamagedSaveOffersToStartOver) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> prepare;
    };
    // Two cases where the save cannot be opened though nothing is damaged: a folder where the save
    // file belongs, and a file where the save folder belongs.
    const std::vector<Case> cases{
        {"a folder in place of the save", [](const QString& dir) { QDir(dir).mkpath("state.json"); }},
        {"a file in place of the folder",
         [](const QString& dir) {
             QDir(dir).removeRecursively();
             testing::writeFile(dir, "a file");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder at the same path.
        folder.remove();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        c.prepare(folder.path());
        auto bootstrap = startOnFolder();
        ASSERT_TRUE(waitUntil([&] { return bootstrap->stage() == StorageBootstrap::Stage::failed; }));
        // Neither case offers a fresh start; only retry is shown.
        EXPECT_EQ(bootstrap->freshStartButton(), nullptr);
        ASSERT_NE(bootstrap->retryButton(), nullptr);
        EXPECT_TRUE(bootstrap->retryButton()->isVisible());
        // Removes the file the second case left at the folder's path.
        QFile::remove(folder.path());
    }
}

}  // namespace
}  // namespace tinterra

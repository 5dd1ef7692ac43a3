/*
 * Checks the helpers AppRoot relies on (routes to counts areas, the locale tag, Qt application
 * states) and then AppRoot itself, built over a StateContainer whose storage and catalogue source
 * each test supplies. Storage sits over SwitchableBackend so a write can be made to fail, and the
 * tests show that leaving the foreground writes what was lost while returning does not.
 * GatedSource holds the catalogue back to show how long the first paint waits, and the last tests
 * follow the counts area along routes and the layout direction along the chosen language.
 */
#include "main/app_root.h"

#include <gtest/gtest.h>

#include "app/app_shell.h"
#include "app/localizations_provider.h"
#include "app/router_view.h"
#include "app/shell_tab.h"
#include "app/tab_bar.h"
#include "app/theme.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "main/analytics_route.h"
#include "main/app_lifecycle.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/storage_io_error.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::waitUntil;

TEST(AnalyticsRouteTest, MapsPathsToCountsAreas) {
    // Only the top-level tabs and a completion page with a name give an area; painting, a bare
    // /complete and deeper paths give none.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"/library", "library"},
        {"/daily", "daily"},
        {"/gallery", "gallery"},
        {"/complete/heart", "complete"},
        {"/paint/heart", std::nullopt},
        {"/complete", std::nullopt},
        {"/", std::nullopt},
        {"/library/x", std::nullopt},
    };
    for (const auto& [path, area] : cases) EXPECT_EQ(analyticsAreaFor(path), area) << path.toStdString();
}

TEST(ChosenLocaleTest, TheChosenLanguageWinsOverThePlatformsPreferences) {
    const std::vector<std::string> preferred{"de-AT", "en-US"};
    // With no choice the first preferred locale decides, reduced to its language.
    EXPECT_EQ(chosenLocaleTag(std::nullopt, preferred), "de");
    EXPECT_EQ(chosenLocaleTag("fr", preferred), "fr");
    EXPECT_EQ(chosenLocaleTag("pt-BR", preferred), "pt-BR");
    // No choice and no preferences fall back to en-GB.
    EXPECT_EQ(chosenLocaleTag(std::nullopt, {}), "en-GB");
}

TEST(AppLifecycleTest, QtStatesMapToLifecycleStates) {
    EXPECT_EQ(lifecycleFromQt(Qt::ApplicationActive), AppLifecycleState::resumed);
    EXPECT_EQ(lifecycleFromQt(Qt::ApplicationInactive), AppLifecycleState::inactive);
    EXPECT_EQ(lifecycleFromQt(Qt::ApplicationHidden), AppLifecycleState::hidden);
    EXPECT_EQ(lifecycleFromQt(Qt::ApplicationSuspended), AppLifecycleState::paused);
}

// A backend whose writes fail while `failing` is set; it keeps what was written last.
class SwitchableBackend : public StorageBackend {
public:
    bool failing = false;
    int writes = 0;
    std::optional<QByteArray> saved;

    QCoro::Task<std::optional<QByteArray>> read(QString) override { co_return saved; }
    QCoro::Task<void> write(QString, QByteArray bytes) override {
        // Counted before the failure is thrown, so failed attempts show in writes too.
        ++writes;
        if (failing) throw StorageIoError("disk full");
        saved = bytes;
        co_return;
    }
    QCoro::Task<void> remove(QString) override {
        saved.reset();
        co_return;
    }
};

// The shipped pictures, which arrive once a test lets them through.
class GatedSource : public AssetCatalogueSource {
public:
    GatedSource() : AssetCatalogueSource(AssetCatalogueSource::defaultRoot()) {}

    QCoro::Task<CataloguePtr> loadCatalogue() override {
        // Suspends until the test completes gate, then loads the real shipped catalogue.
        co_await gate;
        auto loading = AssetCatalogueSource::loadCatalogue();
        CataloguePtr catalogue = co_await std::move(loading);
        co_return catalogue;
    }

    Completion<void> gate;
};

class AppRootTest : public ::testing::Test {
protected:
    std::unique_ptr<StateContainer> makeContainer(std::vector<Override> more = {},
                                                  std::shared_ptr<CatalogueSource> source = {}) {
        if (!source) source = std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot());
        // Every container gets the fixture's storage and the chosen source besides any overrides
        // the caller passes.
        more.push_back(appStorageProvider.overrideWithValue(storage));
        more.push_back(catalogueSourceProvider.overrideWithValue(source));
        return std::make_unique<StateContainer>(std::move(more));
    }

    // What the app starts at launch (the catalogue, the archive's catch-up) has settled and
    // what it wrote is saved.
    void settleLaunch() {
        testing::settleEvents();
        // Equal revisions mean every change has reached the backend; the second settle lets what
        // follows that save run.
        ASSERT_TRUE(waitUntil([&] { return storage->savedRevision() == storage->revision(); }));
        testing::settleEvents();
    }

    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    std::shared_ptr<SwitchableBackend> backend = std::make_shared<SwitchableBackend>();
    // Storage writes through backend, so the tests can make writes fail and inspect what was
    // saved.
    std::shared_ptr<AppStorage> storage = std::make_shared<AppStorage>(backend);
};

TEST_F(AppRootTest, LeavingTheForegroundWritesWhatThePreviousWriteLost) {
    auto container = makeContainer();
    AppRoot app(*container, frames);
    settleLaunch();
    backend->failing = true;
    const int before = backend->writes;
    storage->update("settings", Json{{"sparkle", true}});
    ASSERT_TRUE(waitUntil([&] { return backend->writes > before; }));
    testing::settleEvents();
    // The failed write leaves the change unsaved, which the lifecycle calls below must recover.
    ASSERT_NE(storage->savedRevision(), storage->revision());
    backend->failing = false;
    const int failed = backend->writes;

    app.didChangeAppLifecycleState(AppLifecycleState::resumed);  // returning writes nothing
    testing::settleEvents();
    EXPECT_EQ(backend->writes, failed);

    // Leaving the foreground flushes again, now with a working backend, and the saved bytes hold
    // the change.
    app.didChangeAppLifecycleState(AppLifecycleState::paused);
    ASSERT_TRUE(waitUntil([&] { return storage->savedRevision() == storage->revision(); }));
    ASSERT_TRUE(backend->saved.has_value());
    EXPECT_TRUE(backend->saved->contains("\"sparkle\":true"));
}

TEST_F(AppRootTest, EveryLeavingStateFlushes) {
    for (auto state : {AppLifecycleState::inactive, AppLifecycleState::hidden, AppLifecycleState::paused,
                       AppLifecycleState::detached}) {
        auto container = makeContainer();
        AppRoot app(*container, frames);
        settleLaunch();
        backend->failing = true;
        const int before = backend->writes;
        // Each round stores a different value, and the fixture's storage and backend carry over
        // between rounds.
        storage->update("settings", Json{{"round", static_cast<int>(state)}});
        ASSERT_TRUE(waitUntil([&] { return backend->writes > before; }));
        testing::settleEvents();
        backend->failing = false;
        ASSERT_NE(storage->savedRevision(), storage->revision());
        // Any of the four leaving states must bring the saved revision up to date.
        app.didChangeAppLifecycleState(state);
        EXPECT_TRUE(waitUntil([&] { return storage->savedRevision() == storage->revision(); }))
            << static_cast<int>(state);
    }
}

TEST_F(AppRootTest, PaintingWaitsForTheCatalogueButNotForLong) {
    auto arriving = std::make_shared<GatedSource>();
    auto container = makeContainer({}, arriving);
    AppRoot app(*container, frames);
    testing::settleEvents();
    // Updates stay off while the catalogue is held back.
    EXPECT_FALSE(app.updatesEnabled());
    arriving->gate.complete();
    // Well before the wait would run out.
    EXPECT_TRUE(waitUntil([&] { return app.updatesEnabled(); }, theme::durations::catalogueWait / 5));

    auto late = std::make_shared<GatedSource>();
    auto lateContainer = makeContainer({}, late);
    const auto built = std::chrono::steady_clock::now();
    // This source's gate is not opened before the wait ends, so only the wait running out turns
    // updates on.
    AppRoot waiting(*lateContainer, frames);
    ASSERT_FALSE(waiting.updatesEnabled());
    EXPECT_TRUE(waitUntil([&] { return waiting.updatesEnabled(); }));
    // At least the full catalogueWait passed since the root was built.
    EXPECT_GE(std::chrono::steady_clock::now() - built, theme::durations::catalogueWait);
    // Lets the held load finish so nothing is left waiting when the test ends.
    late->gate.complete();
    testing::settleEvents();
}

TEST_F(AppRootTest, TheCountsAreaFollowsTheRoute) {
    auto container = makeContainer();
    AppRoot app(*container, frames);
    // The launch route gives the library area.
    EXPECT_EQ(app.currentArea(), "library");
    app.router().push("/paint/heart");
    EXPECT_EQ(app.currentArea(), std::nullopt);
    app.router().replace("/complete/heart");
    EXPECT_EQ(app.currentArea(), "complete");
    app.router().go("/gallery");
    EXPECT_EQ(app.currentArea(), "gallery");
}

TEST_F(AppRootTest, TabLabelsComeFromTheMessagesAndRightToLeftLanguagesMirrorThePages) {
    auto english = makeContainer();
    AppRoot app(*english, frames);
    // Tab index 2 reads its label from the English messages.
    EXPECT_EQ(app.routerView()->shell()->tabBar()->tab(2)->label(), "Gallery");
    EXPECT_EQ(app.layoutDirection(), Qt::LeftToRight);

    // Arabic with an empty message catalogue, enough to show the right-to-left direction.
    auto arabic = makeContainer({localizationsProvider.overrideWithValue(
        GameLocalizations("ar", std::make_shared<MessageCatalog>()))});
    AppRoot mirrored(*arabic, frames);
    EXPECT_EQ(mirrored.layoutDirection(), Qt::RightToLeft);
    // The tab bar inherits the mirrored direction.
    EXPECT_EQ(mirrored.routerView()->shell()->tabBar()->layoutDirection(), Qt::RightToLeft);
}

}  // namespace
}  // namespace tinterra

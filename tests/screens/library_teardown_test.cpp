/*
 * Drives the Library against a local HTTPS server whose manifest either answers with an empty
 * batch list or fails with 503. Each case starts a pull-to-refresh, joins the catalogue source's
 * refresh, and destroys the screen, and in two cases its state container as well, before that
 * refresh finishes. Each case then expects one manifest request, the right error text, no snack
 * bar anywhere in the application and, while the container lives, a catalogue value in it.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/router.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/cdn_catalogue_source.h"
#include "catalogue/content_rules.h"
#include "overlays/snack_bar.h"
#include "platform/clock.h"
#include "platform/state_container.h"
#include "screens/library_screen.h"
#include "screens/scroll_view.h"
#include "state/app_storage.h"
#include "state/memory_storage_backend.h"
#include "state/storage_providers.h"
#include "support/https_test_server.h"
#include "support/test_support.h"

namespace tinterra::testing {
namespace {

// Counts every live SnackBar in the whole application, not only those under the Library, so one
// raised for a screen already destroyed is still counted.
int snackBarsShown() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) count += qobject_cast<SnackBar*>(widget) ? 1 : 0;
    return count;
}

// The Library goes, alone or with its container, while the refresh its pull started waits for
// the content service; the refresh then ends after the screen is gone.
TEST(LibraryTeardown, TheScreenGoesWhileItsPullToRefreshWaitsForTheService) {
    struct Case {
        const char* name;
        bool serviceAnswers;  // else it fails
        bool containerGoes;
        const char* outcome;
    };
    const Case cases[] = {
        {"answer, container stays", true, false, ""},
        {"answer, container goes", true, true, ""},
        {"failure, container stays", false, false, "Content returned 503"},
        {"failure, container goes", false, true, "Content returned 503"},
    };
    for (const Case& each : cases) {
        QString problem;
        // Each case gets a fresh server, so the hit count checked below starts from zero.
        auto server = HttpsTestServer::start(&problem);
        ASSERT_TRUE(server) << problem.toStdString();
        server->serve(content::kManifestPath,
                      each.serviceAnswers ? HttpsTestServer::Response{.body = R"({"version":1,"batches":[]})"}
                                          : HttpsTestServer::Response{.status = 503});
        FetchOptions options;
        options.extraCaCertificates = server->certificates();
        auto backend = std::make_shared<MemoryStorageBackend>();
        std::shared_ptr<CatalogueSource> source = CdnCatalogueSource::create(
            backend, {server->baseUrl().toStdString(),
                      std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot()),
                      contentFetcher(options)});
        // Overriding both providers makes the screen read the same source the test later
        // refreshes, and the same backend that source was built on.
        auto container = std::make_unique<StateContainer>(
            std::vector<Override>{appStorageProvider.overrideWithValue(std::make_shared<AppStorage>(backend)),
                                  catalogueSourceProvider.overrideWithValue(source)});
        ManualClock clock;
        FrameSource frames{clock, FrameSource::Driver::manual};
        Router router;
        auto screen = std::make_unique<LibraryScreen>(*container, router, frames);
        screen->resize(1280, 720);
        screen->show();
        // Waiting for rows means the first load is done before the pull starts.
        ASSERT_TRUE(waitUntil([&] { return !screen->rows().empty(); })) << each.name;

        screen->list()->refresh();
        auto refresh = observe(source->refreshCatalogue());
        // No events run between the pull, the joined refresh and the destruction, so the screen is
        // gone while the request is still pending.
        screen.reset();
        if (each.containerGoes) container.reset();

        ASSERT_TRUE(waitUntil([&] { return refresh->finished; })) << each.name;
        settleEvents();
        // One hit means the screen's pull and the test's own refreshCatalogue call shared a single
        // request.
        EXPECT_EQ(server->hits(content::kManifestPath), 1) << each.name;
        EXPECT_EQ(messageOf(refresh->error), each.outcome) << each.name;
        EXPECT_EQ(snackBarsShown(), 0) << each.name;
        if (container) {
            EXPECT_TRUE(waitUntil([&] { return container->read(catalogueProvider).hasValue(); }))
                << each.name;
        }
    }
}

}  // namespace
}  // namespace tinterra::testing

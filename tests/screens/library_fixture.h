/*
 * Builds Library screen tests on the shipped pictures, kept in an in-memory save. ShippedSource
 * wraps the asset catalogue source with switches that make loading or refreshing fail, and
 * counters of how often each was tried. LibraryFixture::make() creates the state container over
 * that save and source, then shows a LibraryScreen at 1280×720. `container` and `screen` stay null
 * until make() is called. Frames run on a ManualClock with the manual driver rather than on real
 * time.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/router.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "screens/library_screen.h"
#include "state/app_storage.h"
#include "state/memory_storage_backend.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

namespace tinterra::testing {

// The shipped pictures, with loading and refreshing that fail on request.
class ShippedSource : public AssetCatalogueSource {
public:
    ShippedSource() : AssetCatalogueSource(AssetCatalogueSource::defaultRoot()) {}

    // Counts every attempt, failed ones included. While failLoading is set, the attempt ends in
    // HttpError(503) and never reads the pictures.
    QCoro::Task<CataloguePtr> loadCatalogue() override {
        ++loads;
        if (failLoading) throw HttpError(503);
        auto loading = AssetCatalogueSource::loadCatalogue();
        CataloguePtr catalogue = co_await std::move(loading);
        co_return catalogue;
    }
    // A refresh goes through loadCatalogue(), so a successful one also raises `loads`, and
    // failLoading applies to it too.
    QCoro::Task<CataloguePtr> refreshCatalogue() override {
        ++refreshes;
        if (failRefreshing) throw HttpError(503);
        auto loading = loadCatalogue();
        CataloguePtr catalogue = co_await std::move(loading);
        co_return catalogue;
    }

    bool failLoading = false;
    bool failRefreshing = false;
    int loads = 0;
    int refreshes = 0;
};

// A Library screen on the shipped pictures, in an empty save kept in memory.
class LibraryFixture : public ::testing::Test {
protected:
    LibraryScreen& make(std::vector<Override> more = {}, bool waitForRows = true) {
        more.push_back(appStorageProvider.overrideWithValue(storage));
        // The source is shared with the container as a CatalogueSource, so the test keeps its own
        // handle and can flip the failure switches later.
        more.push_back(catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(source)));
        container = std::make_unique<StateContainer>(std::move(more));
        screen = std::make_unique<LibraryScreen>(*container, router, frames);
        screen->resize(1280, 720);
        screen->show();
        if (waitForRows) {
            // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
            // returns a value. Passing false for waitForRows lets a test see the screen before any
            // rows exist, as the first-frame and failed-load tests need.
            EXPECT_TRUE(waitUntil([&] { return !screen->rows().empty(); }));
            settleEvents();
        }
        return *screen;
    }

    std::shared_ptr<ShippedSource> source = std::make_shared<ShippedSource>();
    std::shared_ptr<AppStorage> storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    Router router;
    // Declared before `screen`, so the screen is destroyed first, while the container it reads
    // from still exists.
    std::unique_ptr<StateContainer> container;
    std::unique_ptr<LibraryScreen> screen;
};

}  // namespace tinterra::testing

/*
 * Shared setup for the finish screens' tests: a state container over the shipped picture
 * catalogue, an in-memory save, a local clock set to noon of `today`, and a frame source driven by
 * a manual clock. Helpers write progress records straight into the store. A test calls
 * makeContainer before anything reads `container`, then uses finish to record runs and step to
 * advance animations frame by frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>
#include <string>
#include <vector>

#include "app/router.h"
#include "canvas/sprites_provider.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/current_day.h"
#include "state/local_clock.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tinterra::testing {

// The day that finish records runs on; the local clock stands at noon of it.
inline constexpr const char* today = "2026-12-16";

// A record of a picture of `cells` cells; `done` of them painted.
inline PictureProgress recordOf(std::int64_t cells, std::int64_t done) {
    // `done` must not exceed `cells`. The first `done` cells are marked painted.
    std::vector<std::uint8_t> painted(static_cast<std::size_t>(cells), 0);
    for (std::int64_t i = 0; i < done; ++i) painted[static_cast<std::size_t>(i)] = 1;
    PictureProgress record;
    record.painted = Mask(std::move(painted));
    // No cell starts with a wrong colour.
    record.wrong = Mask::filled(static_cast<std::size_t>(cells), PictureProgress::noWrongColour);
    record.cellCount = cells;
    record.cellsDone = done;
    record.runId = "run-" + std::to_string(done);
    return record;
}

// The screens after painting on the shipped pictures, an empty save kept in memory, a manual
// frame clock and a local clock standing at noon of `today`.
class FinishFixture : public ::testing::Test {
protected:
    // Caller overrides come first, and the fixture's storage, catalogue source, local clock and an
    // empty sprites pointer are added after them. A test that replaces `storage` must do so before
    // calling this.
    void makeContainer(std::vector<Override> more = {}) {
        more.push_back(appStorageProvider.overrideWithValue(storage));
        more.push_back(catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(source)));
        more.push_back(localClockProvider.overrideWithValue(localClock));
        more.push_back(spritesProvider.overrideWithValue(SpritesPtr{}));
        container = std::make_unique<StateContainer>(std::move(more));
    }

    CataloguePtr catalogue() {
        // Waits for the catalogue to load. A failed wait is reported, but value() is still read.
        EXPECT_TRUE(waitUntil([&] { return container->read(catalogueProvider).hasValue(); }));
        return container->read(catalogueProvider).value();
    }
    const PictureMeta& picture(std::size_t index) { return catalogue()->activePictures().at(index); }

    std::shared_ptr<ProgressStore> store() { return container->read(progressProvider); }
    const PictureProgress* stored(const std::string& id) { return store()->state().of(id); }

    // Finishes `id` with a run of the given stars, mistakes, time and score.
    void finish(const std::string& id, int stars, std::int64_t mistakes = 0, bool daily = false,
                std::int64_t timeMs = 61000, std::int64_t score = 420) {
        // Every run is a fully painted record of 4 cells.
        PictureProgress record = recordOf(4, 4);
        record.mistakes = mistakes;
        record.elapsedMs = timeMs;
        record.score = score;
        // The counter gives every call its own run id, even for repeated finishes of one picture:
        // the first two finishes of "a" get "run-a1" and "run-a2".
        record.runId = "run-" + id + std::to_string(++runs);
        store()->recordFinish(id, record, daily, stars, today);
    }

    void step(std::chrono::milliseconds by) {
        // The clock moves before the frame is delivered, so the frame sees the new time.
        clock.advanceMs(by.count());
        frames.deliverFrame();
    }

    std::shared_ptr<AssetCatalogueSource> source =
        std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot());
    std::shared_ptr<AppStorage> storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    std::shared_ptr<ManualLocalClock> localClock =
        std::make_shared<ManualLocalClock>(QDateTime(QDate::fromString(today, Qt::ISODate), QTime(12, 0)));
    ManualClock clock;
    // Frames come only from deliverFrame, over `clock`.
    FrameSource frames{clock, FrameSource::Driver::manual};
    Router router;
    std::unique_ptr<StateContainer> container;
    int runs = 0;
};

}  // namespace tinterra::testing

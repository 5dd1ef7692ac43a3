/*
 * Builds a paint screen test harness on doubles: an in-memory save, manual clocks and a counting
 * analytics session reach the screen through provider overrides that `open` installs in a fresh
 * container. Fields such as `picture`, `pictureOutcome`, `catalogueFails` and `dailyId` are read
 * when `overrides` runs, so a test sets them before calling `open`. The load lambdas keep pointers
 * to the outcome and counter fields, so a test can change an outcome later and read how many loads
 * ran. Helpers then drive the controller, step time with `advance` and read analytics rows back
 * after `drainCounts`.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

#include "analytics/analytics_preferences.h"
#include "analytics/analytics_providers.h"
#include "analytics/analytics_session.h"
#include "app/router.h"
#include "canvas/sprites_provider.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/daily_picture.h"
#include "game/paint_controller.h"
#include "game/test_pictures.h"
#include "paint/paint_body.h"
#include "paint/paint_screen.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/current_day.h"
#include "state/local_clock.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

namespace tinterra::testing {

using test::pictureFromRows;

// Blank atlases of the right sizes: the screen only needs them to be there.
inline SpritesPtr blankSprites() {
    // A QImage made from a size and format starts with undefined pixels; the fills make both
    // atlases fully transparent.
    auto sprites = std::make_shared<Sprites>();
    sprites->glyphs = QImage(384, 384, QImage::Format_ARGB32_Premultiplied);
    sprites->glyphs.fill(Qt::transparent);
    sprites->effects = QImage(320, 64, QImage::Format_ARGB32_Premultiplied);
    sprites->effects.fill(Qt::transparent);
    return sprites;
}

// The picture's catalogue record.
inline PictureMeta metaOf(const pixfmt::PixPicture& picture) {
    // Size comes from the first frame, so the picture needs at least one; `frames` is 1 whatever
    // the picture holds, and `batchId` matches the single batch the catalogue override lists.
    PictureMeta meta;
    meta.id = picture.id;
    meta.batchId = "2026-01-01-test";
    meta.title = picture.title;
    meta.category = "emoji";
    meta.width = picture.frames.front().width;
    meta.height = picture.frames.front().height;
    meta.colours = static_cast<std::int64_t>(picture.palette.size());
    meta.frames = 1;
    return meta;
}

inline std::shared_ptr<pixfmt::PixPicture> namedPicture(std::shared_ptr<const pixfmt::PixPicture> picture,
                                                        const std::string& id) {
    // Copies into a new mutable picture so the shared original keeps its own id.
    auto named = std::make_shared<pixfmt::PixPicture>(*picture);
    named->id = id;
    return named;
}

// What a load does: give the value, fail, or wait for `releaseLoads` and then give the value.
enum class Load { value, fail, hold };

// A paint screen in an empty save kept in memory, on manual clocks: `advance` moves the frames,
// the timers and the play time together. Counting is on, so the counts can be read back.
class PaintFixture : public ::testing::Test {
protected:
    static constexpr const char* pictureId = "heart-08";

    // A 4 x 2 picture of 4 colours: two cells of each.
    static std::shared_ptr<const pixfmt::PixPicture> smallPicture() {
        return namedPicture(pictureFromRows({"0123", "0123"}, 4), pictureId);
    }

    // Consent has to be on for the session to record counts that `drainCounts` can read.
    PaintFixture() { analytics->counts().setConsent(true); }

    ~PaintFixture() override {
        // The screen holds a reference to the container, so it goes first, and both go before
        // every other member, the router and clocks included.
        screen.reset();
        container.reset();
    }

    std::vector<Override> overrides() {
        std::vector<Override> all{
            appStorageProvider.overrideWithValue(storage),
            localClockProvider.overrideWithValue(std::static_pointer_cast<LocalClock>(timers)),
            analyticsProvider.overrideWithValue(analytics),
        };
        // `picture` is captured as it is now, while the outcome and counter are reached through
        // pointers, so a change to `pictureOutcome` after `open` applies to the next load, as a
        // retry needs.
        auto loaded = picture;
        auto* loads = &pictureLoads;
        const Load* pictureLoad = &pictureOutcome;
        Completion<void> release = releaseLoads;
        all.push_back(
            pictureProvider(QString::fromStdString(pictureId))
                .overrideWith([loaded, loads, pictureLoad, release](Ref&) -> QCoro::Task<PicturePtr> {
                    // The counter rises before the outcome is checked, so failing loads count too.
                    ++*loads;
                    if (*pictureLoad == Load::fail) throw HttpError(503);
                    // The spinner test completes `releaseLoads` and expects this wait to end.
                    if (*pictureLoad == Load::hold) co_await release;
                    co_return loaded;
                }));
        const Load* spritesLoad = &spritesOutcome;
        auto* spriteLoads = &spritesLoads;
        // Sprites have no held case: `Load::hold` gives them at once. `given` is the `sprites`
        // field when `overrides` runs, so drawn sprites must be swapped in before `open`.
        all.push_back(spritesProvider.overrideWith(
            [spritesLoad, spriteLoads, given = sprites](Ref&) -> QCoro::Task<SpritesPtr> {
                ++*spriteLoads;
                if (*spritesLoad == Load::fail) throw StateError("No sprites");
                SpritesPtr drawn = given;
                co_return drawn;
            }));
        if (catalogueFails) {
            // The `co_return` makes the lambda a coroutine, so the throw surfaces when the task is
            // awaited rather than when it is made.
            all.push_back(catalogueProvider.overrideWith([](Ref&) -> QCoro::Task<CataloguePtr> {
                throw HttpError(503);
                co_return CataloguePtr{};
            }));
        } else {
            auto catalogue = std::make_shared<const Catalogue>(std::vector<std::string>{"2026-01-01-test"},
                                                               std::vector<PictureMeta>{metaOf(*picture)});
            all.push_back(catalogueProvider.overrideWithValue(catalogue));
        }
        // With a daily id only the id is filled in; without one the daily picture provider fails.
        if (dailyId) {
            PictureMeta daily;
            daily.id = *dailyId;
            all.push_back(dailyPictureProvider.overrideWithValue(daily));
        } else {
            all.push_back(dailyPictureProvider.overrideWith([](Ref&) -> QCoro::Task<PictureMeta> {
                throw StateError("No daily picture");
                co_return PictureMeta{};
            }));
        }
        return all;
    }

    // Opens the screen as a page pushed from the Library and waits for its content.
    PaintScreen& open(bool waitForPainting = true, bool pushPage = true) {
        // Each call builds a new container from the fields as they stand now.
        container = std::make_unique<StateContainer>(overrides());
        // Pushed only when the router is not already there, so reopening does not stack a second
        // copy of the page.
        if (pushPage && router->location() != routes::paintPath(QString::fromStdString(pictureId)))
            router->push(routes::paintPath(QString::fromStdString(pictureId)));
        screen =
            std::make_unique<PaintScreen>(*container, *router, frames, QString::fromStdString(pictureId));
        screen->resize(1280, 720);
        screen->show();
        // Spinner and load problem tests pass false, since the body is late or never comes.
        if (waitForPainting) {
            EXPECT_TRUE(waitUntil([&] { return screen->body() != nullptr; }));
            settleEvents();
        }
        return *screen;
    }

    // Only valid once content has loaded.
    PaintBody& body() { return *screen->body(); }
    PaintController& controller() { return body().controller(); }
    std::shared_ptr<ProgressStore> store() { return container->read(progressProvider); }
    const PictureProgress* saved() { return store()->state().of(pictureId); }

    // Saves a record into the save before the screen opens.
    void saveRecord(const PictureProgress& record) {
        // The state holds just this picture's record, and its JSON is written under the progress
        // store's section.
        ProgressState state;
        state.byId.emplace_back(pictureId, record);
        storage->update(ProgressStore::sectionName, state.toJson());
    }

    // A record of `picture` with its first `painted` cells painted.
    PictureProgress recordWith(int painted) {
        // A standalone controller with no screen, sharing the fixture's counts and clock. Each
        // cell gets its own target colour before the stroke, so every painted cell is right; cells
        // go row by row, so with width 4 cell 5 is (1, 1). `painted` must not exceed the cell
        // count.
        PaintController source(analytics->counts(), picture, nullptr, clock);
        for (int cell = 0; cell < painted; ++cell) {
            const int width = source.width();
            source.select(source.target()[static_cast<std::size_t>(cell)]);
            source.strokeStart(cell % width, cell / width);
        }
        return source.toProgress();
    }

    // Paints every cell of the picture through the controller.
    void paintAll() {
        // Needs an open screen; skipping empty and already painted cells lets it follow a partial
        // record.
        PaintController& ctrl = controller();
        for (int cell = 0; cell < ctrl.width() * ctrl.height(); ++cell) {
            const std::uint8_t target = ctrl.target()[static_cast<std::size_t>(cell)];
            if (target == pixfmt::kEmptyCell || ctrl.painted()[static_cast<std::size_t>(cell)]) continue;
            ctrl.select(target);
            ctrl.strokeStart(cell % ctrl.width(), cell / ctrl.width());
        }
    }

    void advance(std::chrono::milliseconds step) {
        // Microseconds for the clock: 16 ms becomes 16000. Each call delivers exactly one frame
        // however long the step, then lets queued events run.
        clock.advanceMicros(std::chrono::duration_cast<std::chrono::microseconds>(step).count());
        timers->advance(step);
        frames.deliverFrame();
        settleEvents();
    }

    // The counted rows of one measure, as "stage/control=value".
    std::vector<std::string> counted(const std::string& measure) {
        // Reads only rows already moved into `drained`, so call `drainCounts` first; stage
        // "opened", control "none" and value 1 read "opened/none=1".
        std::vector<std::string> rows;
        for (const auto& row : drained) {
            if (row["measure"] == measure)
                rows.push_back(row["stage"].get<std::string>() + "/" + row["control"].get<std::string>() +
                               "=" + std::to_string(row["value"].get<int>()));
        }
        return rows;
    }
    void drainCounts() {
        // Appends, so rows from earlier drains stay and are counted again.
        for (auto& row : analytics->counts().drain()) drained.push_back(row);
    }

    std::shared_ptr<const pixfmt::PixPicture> picture = smallPicture();
    SpritesPtr sprites = blankSprites();
    Completion<void> releaseLoads;
    Load pictureOutcome = Load::value;
    Load spritesOutcome = Load::value;
    int pictureLoads = 0;
    int spritesLoads = 0;
    bool catalogueFails = false;
    std::optional<std::string> dailyId;

    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    std::shared_ptr<ManualLocalClock> timers =
        std::make_shared<ManualLocalClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    std::shared_ptr<MemoryStorageBackend> backend = std::make_shared<MemoryStorageBackend>();
    // A test may replace `storage` before `open`, as the screenshot test does with a failing
    // backend, since `overrides` reads it then.
    std::shared_ptr<AppStorage> storage = std::make_shared<AppStorage>(backend);
    std::shared_ptr<AnalyticsSession> analytics = AnalyticsSession::create(
        []() -> QCoro::Task<std::shared_ptr<AnalyticsPreferences>> {
            std::shared_ptr<AnalyticsPreferences> preferences =
                std::make_shared<MemoryAnalyticsPreferences>();
            co_return preferences;
        },
        AnalyticsSettings{});
    std::vector<nlohmann::ordered_json> drained;
    // Starting on "/library" is what the load problem's back button is expected to return to.
    std::unique_ptr<Router> router = std::make_unique<Router>(QStringLiteral("/library"));
    std::unique_ptr<StateContainer> container;
    std::unique_ptr<PaintScreen> screen;
};

}  // namespace tinterra::testing

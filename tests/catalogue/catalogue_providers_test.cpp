/*
 * Tests the catalogue providers on top of a CountingSource, which reads shipped files from a
 * temporary folder and counts its load and refresh calls. The container overrides the source and
 * local clock providers. As a result, the catalogue, per-picture and daily picture providers all
 * read the same folder and a ManualLocalClock that the tests move forward. loadThenRefresh is
 * checked against a FirstFrameNotifier. The refresh is held while a first frame is expected and
 * runs once the library is painted, or runs right after the load when no frame is expected.
 */
#include "catalogue/catalogue_providers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/asset_catalogue_source.h"
#include "catalogue/daily_picture.h"
#include "content_fixtures.h"
#include "platform/errors.h"
#include "state/current_day.h"
#include "state/local_clock.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::awaitError;
using testing::awaitValue;
using testing::samplePicture;

// Shipped pictures that count how often the catalogue is loaded and refreshed.
class CountingSource : public AssetCatalogueSource {
public:
    using AssetCatalogueSource::AssetCatalogueSource;
    // Both overrides count the call and then return the same readCatalogue result, so the tests
    // see how often each path runs rather than different content.
    QCoro::Task<CataloguePtr> loadCatalogue() override {
        ++loads;
        co_return readCatalogue();
    }
    QCoro::Task<CataloguePtr> refreshCatalogue() override {
        ++refreshes;
        co_return readCatalogue();
    }
    int loads = 0;
    int refreshes = 0;
};

class CatalogueProvidersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Two batches, three pictures on 1 January and two on 1 February, give five pictures in
        // all.
        testing::writeFiles(
            dir.path(),
            testing::publishedFiles({{"2026-01-01",
                                      {samplePicture("a", "2026-01-01"), samplePicture("b", "2026-01-01"),
                                       samplePicture("c", "2026-01-01")},
                                      std::nullopt},
                                     {"2026-02-01",
                                      {samplePicture("d", "2026-02-01"), samplePicture("e", "2026-02-01")},
                                      std::nullopt}}));
        source = std::make_shared<CountingSource>(dir.path());
        // 23:59 on 15 January puts midnight two minutes away, so the daily picture test can cross
        // it with one small advance.
        clock = std::make_shared<ManualLocalClock>(QDateTime(QDate(2026, 1, 15), QTime(23, 59, 0)));
        container = std::make_unique<StateContainer>(std::vector<Override>{
            catalogueSourceProvider.overrideWithValue(source), localClockProvider.overrideWithValue(clock)});
    }

    QTemporaryDir dir;
    std::shared_ptr<CountingSource> source;
    std::shared_ptr<ManualLocalClock> clock;
    std::unique_ptr<StateContainer> container;
};

TEST_F(CatalogueProvidersTest, CatalogueFollowsTheSource) {
    EXPECT_EQ(awaitValue(container->future(catalogueProvider))->pictures().size(), 5u);
    EXPECT_EQ(source->loads, 1);
    // Emitting changed and then flushing makes the catalogue provider load again, which the second
    // load count shows.
    emit source->changed();
    container->flush();
    EXPECT_EQ(awaitValue(container->future(catalogueProvider))->pictures().size(), 5u);
    EXPECT_EQ(source->loads, 2);
}

TEST_F(CatalogueProvidersTest, PictureOfAnId) {
    EXPECT_EQ(awaitValue(container->future(pictureProvider("b")))->id, "b");
    // An unknown id surfaces as a StateError that carries the id, not as a null picture.
    EXPECT_EQ(awaitError<StateError>(container->future(pictureProvider("zebra"))), "Unknown picture zebra");
}

TEST_F(CatalogueProvidersTest, DailyPictureMovesOnAtMidnight) {
    EXPECT_EQ(awaitValue(container->future(dailyPictureProvider)).id, "c");  // 15 January: d = 14
    clock->advance(2min);
    // flush lets providers that depend on the clock see the new day before the next read.
    container->flush();
    EXPECT_EQ(awaitValue(container->future(dailyPictureProvider)).id, "a");  // 16 January: 108 mod 3 = 0
}

TEST_F(CatalogueProvidersTest, RefreshWaitsUntilTheLaunchHasSettled) {
    FirstFrameNotifier launch;
    // Announcing a first frame within an hour makes loadThenRefresh hold the refresh back.
    // settleEvents drains pending work to show that the refresh stays held.
    launch.expectFirstFrame(1h);
    loadThenRefresh(source, launch);
    testing::settleEvents();
    EXPECT_EQ(source->loads, 1);
    EXPECT_EQ(source->refreshes, 0);

    // Painting the library releases the held refresh, which then runs once.
    launch.libraryPainted();
    EXPECT_TRUE(testing::waitUntil([&] { return source->refreshes == 1; }));
}

TEST_F(CatalogueProvidersTest, RefreshFollowsTheLoadWhenNoLaunchIsWaiting) {
    FirstFrameNotifier launch;
    // No first frame was announced, so the refresh follows the load without waiting.
    loadThenRefresh(source, launch);
    EXPECT_TRUE(testing::waitUntil([&] { return source->refreshes == 1; }));
    EXPECT_EQ(source->loads, 1);
}

}  // namespace
}  // namespace tinterra

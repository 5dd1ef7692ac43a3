/*
 * Tests the read-ahead of a shipped catalogue folder. readCatalogueAhead(folder) returns work
 * that, when run, reads that folder's catalogue and holds the outcome for the next
 * AssetCatalogueSource load of the same folder. The fixture ships one picture, and ship() replaces
 * the folder's content, so a test can tell a read-ahead result ("fox") from a fresh read ("owl").
 * A load takes a read-ahead result only once, waits for it if it has not run yet, and reports its
 * error as its own read would. A load ignores a read-ahead that was dropped unrun or that belongs
 * to another folder.
 */
#include "catalogue/asset_catalogue_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "content_fixtures.h"
#include "platform/errors.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using ::testing::ElementsAre;
using testing::PublishedBatch;
using testing::samplePicture;

std::vector<std::string> idsOf(const CataloguePtr& catalogue) {
    std::vector<std::string> ids;
    for (const PictureMeta& record : catalogue->pictures()) ids.push_back(record.id);
    return ids;
}

// Shipped pictures in a folder whose content a test can replace between reads.
class CatalogueReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ship("fox");
    }

    // Overwrites the folder with a single batch "b1" holding only pictureId, so each call changes
    // what a fresh read sees.
    void ship(const std::string& pictureId) {
        testing::writeFiles(folder.path(), testing::publishedFiles(
                                               {PublishedBatch{"b1", {samplePicture(pictureId, "b1")}, {}}}));
    }

    CataloguePtr load(const QString& root) {
        return testing::awaitValue(AssetCatalogueSource(root).loadCatalogue());
    }

    QTemporaryDir folder;
};

TEST_F(CatalogueReadAheadTest, TheFirstLoadOfTheFolderTakesTheCatalogueReadAheadAndTheNextReadsAgain) {
    std::function<void()> readAhead = AssetCatalogueSource::readCatalogueAhead(folder.path());
    readAhead();
    ship("owl");

    // The read-ahead ran before "owl" was shipped, so the first load sees "fox". The second load
    // finds nothing held and reads the folder again.
    EXPECT_THAT(idsOf(load(folder.path())), ElementsAre("fox"));
    EXPECT_THAT(idsOf(load(folder.path())), ElementsAre("owl"));
}

TEST_F(CatalogueReadAheadTest, ALoadStartedBeforeTheReadAheadRunsWaitsForIt) {
    std::function<void()> readAhead = AssetCatalogueSource::readCatalogueAhead(folder.path());
    auto outcome = std::make_shared<testing::TaskOutcome<CataloguePtr>>();
    // driveTask starts the load without blocking. The load cannot finish yet because it waits on
    // the read-ahead, which has been created but not run.
    testing::driveTask<CataloguePtr>(AssetCatalogueSource(folder.path()).loadCatalogue(), outcome);
    EXPECT_FALSE(outcome->finished);

    readAhead();
    QEventLoop loop;
    // The loop is attached before finished is checked, so a load that completed during readAhead()
    // skips exec instead of waiting for a quit that already came.
    outcome->loop = &loop;
    if (!outcome->finished) loop.exec();
    ASSERT_TRUE(outcome->value);
    EXPECT_THAT(idsOf(*outcome->value), ElementsAre("fox"));
}

TEST_F(CatalogueReadAheadTest, AFailedReadAheadFailsTheLoadAsItsOwnReadWould) {
    // Without manifest.json the folder's own read fails with a FormatError, and the read-ahead
    // must reproduce its message.
    QFile::remove(folder.filePath(QStringLiteral("manifest.json")));
    const std::string ownRead =
        testing::awaitError<FormatError>(AssetCatalogueSource(folder.path()).loadCatalogue());
    ASSERT_FALSE(ownRead.empty());

    AssetCatalogueSource::readCatalogueAhead(folder.path())();
    EXPECT_EQ(testing::awaitError<FormatError>(AssetCatalogueSource(folder.path()).loadCatalogue()), ownRead);
}

TEST_F(CatalogueReadAheadTest, AReadAheadDroppedUnrunLeavesTheLoadToReadForItself) {
    AssetCatalogueSource::readCatalogueAhead(folder.path());  // the work is dropped at once
    ship("owl");
    EXPECT_THAT(idsOf(load(folder.path())), ElementsAre("owl"));
}

TEST_F(CatalogueReadAheadTest, ASourceOfAnotherFolderReadsItsOwn) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    testing::writeFiles(other.path(),
                        testing::publishedFiles({PublishedBatch{"b1", {samplePicture("owl", "b1")}, {}}}));
    AssetCatalogueSource::readCatalogueAhead(folder.path())();
    ship("cat");

    EXPECT_THAT(idsOf(load(other.path())), ElementsAre("owl"));
    EXPECT_THAT(idsOf(load(folder.path())), ElementsAre("fox"));
}

}  // namespace
}  // namespace tinterra

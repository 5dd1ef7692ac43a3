/*
 * Tests CdnCatalogueSource. It loads the catalogue from a saved copy or the shipped folder without
 * using the network. On refresh it fetches the service manifest and any new batch files, checks
 * them, merges them with saved and shipped pictures, saves, and then emits changed. Pictures and
 * thumbnails are downloaded into the save folder and kept within cache limits. They are fetched
 * again when a local copy is damaged or gone. Refreshes, and loads of one thumbnail, that overlap
 * share one request, and every rejected download or damaged save is checked to leave the catalogue
 * in use and the files on disk as they were.
 */
#include "catalogue/cdn_catalogue_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <limits>

#include "catalogue_source_fixture.h"
#include "platform/errors.h"
#include "support/files.h"
#include "support/hostile_images.h"
#include "support/images.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::awaitError;
using testing::awaitValue;
using testing::CdnCatalogueSourceTest;
using ::testing::ElementsAre;
using testing::HttpsTestServer;
using testing::ids;
using testing::PublishedBatch;
using testing::readFile;
using testing::samplePicture;

TEST_F(CdnCatalogueSourceTest, RejectsAnUnacceptableBase) {
    // Plain http is refused outright, and an https base missing its trailing slash gets one.
    EXPECT_THROW(makeSource("http://127.0.0.1/api/"), ArgumentError);
    EXPECT_EQ(makeSource("https://127.0.0.1:1/api")->base(), "https://127.0.0.1:1/api/");
}

TEST_F(CdnCatalogueSourceTest, OfflineFirstStartUsesTheShippedPictures) {
    // Port 1 on loopback has no listener, so every fetch fails quickly.
    auto source = makeSource("https://127.0.0.1:1/api/");  // nothing listens there
    const CataloguePtr catalogue = awaitValue(source->loadCatalogue());
    EXPECT_THAT(ids(catalogue->pictures()), ElementsAre("star", "moon"));
    QSignalSpy changed(source.get(), &CatalogueSource::changed);
    // A failed refresh still emits changed once. It keeps the same catalogue pointer and writes no
    // save.
    EXPECT_EQ(awaitError<Error>(source->refreshCatalogue()), "Content download failed");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(source->catalogue(), catalogue);
    EXPECT_FALSE(QFile::exists(savedFile()));
}

TEST_F(CdnCatalogueSourceTest, RefreshMergesAndSavesBeforeTelling) {
    publish({firstBatch});
    auto source = makeSource();
    const CataloguePtr shipped = awaitValue(source->loadCatalogue());
    // Only a refresh talks to the service; loading starts from shipped or saved content.
    EXPECT_EQ(server->totalHits(), 0) << "the first load stays offline";
    QSignalSpy changed(source.get(), &CatalogueSource::changed);
    bool savedWhenTold = false;
    // The slot runs when changed fires, so it records whether the save already existed at that
    // moment.
    QObject::connect(source.get(), &CatalogueSource::changed,
                     [&] { savedWhenTold = QFile::exists(savedFile()); });
    const CataloguePtr refreshed = awaitValue(source->refreshCatalogue());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(savedWhenTold);
    // Batches are listed newest first, with the service's batch before the shipped one.
    EXPECT_THAT(refreshed->batches(), ElementsAre("2026-01-01", "2025-12-01"));
    EXPECT_THAT(ids(refreshed->pictures()), ElementsAre("cat", "dog", "moon", "star"));
    EXPECT_EQ(source->catalogue(), refreshed);
    // The merge builds a new catalogue, while the earlier pointer still holds the shipped list.
    EXPECT_THAT(ids(shipped->pictures()), ElementsAre("star", "moon")) << "earlier catalogues stay valid";

    // A new source on the same save starts from the saved copy without the network.
    server->resetHits();
    auto restarted = makeSource();
    EXPECT_THAT(ids(awaitValue(restarted->loadCatalogue())->pictures()),
                ElementsAre("cat", "dog", "moon", "star"));
    EXPECT_EQ(server->totalHits(), 0);
}

TEST_F(CdnCatalogueSourceTest, LaterRefreshFetchesOnlyNewBatchesAndKeepsUnlistedOnes) {
    publish({firstBatch});
    auto source = makeSource();
    awaitValue(source->refreshCatalogue());
    publish({firstBatch, secondBatch});
    server->resetHits();
    // The first batch is already saved, so only the new batch's file is requested.
    const CataloguePtr both = awaitValue(source->refreshCatalogue());
    EXPECT_EQ(server->hits("batches/2026-01-01/batch.json"), 0);
    EXPECT_EQ(server->hits("batches/2026-02-01/batch.json"), 1);
    EXPECT_THAT(ids(both->newest()), ElementsAre("fox"));

    // The service stops listing the first batch: its pictures stay.
    server->serve("manifest.json", QByteArray::fromStdString(testing::manifestJson({secondBatch}).dump()));
    const CataloguePtr later = awaitValue(source->refreshCatalogue());
    EXPECT_THAT(ids(later->pictures()), ElementsAre("fox", "cat", "dog", "moon", "star"));
    // savedBatches counts the two service batches; the shipped batch is not among them.
    EXPECT_EQ(source->savedBatches().size(), 2u);
}

TEST_F(CdnCatalogueSourceTest, ServiceRecordWithAShippedIdReplacesIt) {
    // The service's star, made 5 wide, shares the shipped id but sits in a later batch.
    PublishedBatch update{"2026-03-01", {samplePicture("star", "2026-03-01", 5)}, std::nullopt};
    publish({update});
    auto source = makeSource();
    const CataloguePtr catalogue = awaitValue(source->refreshCatalogue());
    ASSERT_NE(catalogue->find("star"), nullptr);
    EXPECT_EQ(catalogue->find("star")->batchId, "2026-03-01");
    // Once the service supplies the record it is no longer shipped, so its image comes from the
    // service.
    EXPECT_FALSE(source->isShipped(*catalogue->find("star")));
    const PicturePtr picture = awaitValue(source->loadPicture(*catalogue->find("star")));
    EXPECT_EQ(picture->width(), 5) << "loaded from the service, not the shipped file";
    EXPECT_EQ(server->hits("batches/2026-03-01/star/image.pix"), 1);
}

// Each misbehaviour of the service fails the refresh with its message; nothing is written and
// the catalogue in use stays.
TEST_F(CdnCatalogueSourceTest, BadContentChangesNothing) {
    publish({firstBatch});
    auto source = makeSource();
    const CataloguePtr before = awaitValue(source->refreshCatalogue());
    // The saved file's bytes are the baseline that each case compares against.
    const QByteArray savedBefore = readFile(savedFile());
    ASSERT_FALSE(savedBefore.isEmpty());

    auto manifestWith = [](Json manifest) { return QByteArray::fromStdString(manifest.dump()); };
    PublishedBatch changedSha = firstBatch;
    changedSha.sha = "fedcba9876543210";
    PublishedBatch changedCount = firstBatch;
    changedCount.pictures.pop_back();
    PictureMeta badRecord = secondBatch.pictures[0].meta;
    badRecord.fps = 121;
    Json invalidMeta = testing::batchJson("2026-02-01", {badRecord});

    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string message;
    };
    // The cases run in order on one source and one server, so files served by earlier cases stay
    // served. Each case starts by republishing the first batch's manifest and then changes only
    // what it needs.
    const std::vector<Case> cases{
        {"changed sha",
         [&] {
             // The first batch reappears under its own id with a different sha.
             publish({changedSha, secondBatch});
         },
         "Published immutable batch changed"},
        {"changed count",
         [&] { server->serve("manifest.json", manifestWith(testing::manifestJson({changedCount}))); },
         "Published immutable batch changed"},
        {"incomplete batch",
         [&] {
             publish({secondBatch});
             Json manifest = testing::manifestJson({secondBatch});
             // The manifest claims two pictures for a batch whose file holds one.
             manifest["batches"][0]["count"] = 2;
             server->serve("manifest.json", manifestWith(manifest));
         },
         "Incomplete content batch"},
        {"invalid metadata",
         [&] {
             publish({secondBatch});
             // fps 121 in fox's record makes the batch file fail as invalid metadata.
             server->serve("batches/2026-02-01/batch.json", QByteArray::fromStdString(invalidMeta.dump()));
         },
         "Invalid picture metadata"},
        {"bad manifest", [&] { server->serve("manifest.json", "{\"version\":2,\"batches\":[]}"); },
         "Unsupported content manifest"},
        {"manifest not json", [&] { server->serve("manifest.json", "<html>"); },
         "Unsupported content manifest"},
        {"manifest 404", [&] { server->remove("manifest.json"); }, "Content returned 404"},
        {"manifest redirect",
         [&] {
             // Redirects are not followed; the 301 status itself is the error.
             server->serve("manifest.json", HttpsTestServer::Response{
                                                .status = 301, .location = "https://127.0.0.1/elsewhere"});
         },
         "Content returned 301"},
        {"declared oversize manifest",
         [&] {
             // The header declares 1'048'577 bytes and no body follows. The too-large error can
             // therefore only come from the declared length, before the 500 ms timeout would fire.
             server->serve("manifest.json",
                           HttpsTestServer::Response{.declaredLength = 1'048'577, .stallAfter = 0});
         },
         "Content is too large"},
        {"undeclared oversize manifest",
         [&] {
             // Without a length header, the same size must be caught by counting bytes as they
             // arrive.
             server->serve("manifest.json", HttpsTestServer::Response{.body = QByteArray(1'048'577, ' '),
                                                                      .declareLength = false});
         },
         "Content is too large"},
        {"stalled batch",
         [&] {
             publish({firstBatch, secondBatch});
             const QByteArray body = testing::publishedFiles({secondBatch})["batches/2026-02-01/batch.json"];
             // Half of the batch file arrives and then the connection stalls, which fails as a
             // timeout rather than as bad content.
             server->serve("batches/2026-02-01/batch.json",
                           HttpsTestServer::Response{.body = body, .stallAfter = body.size() / 2});
         },
         "Content download timed out"},
        {"replacement cycle",
         [&] {
             PictureMeta fox = secondBatch.pictures[0].meta;
             fox.replacesId = "owl";
             PictureMeta owl = samplePicture("owl", "2026-02-01").meta;
             owl.replacesId = "fox";
             Json manifest = testing::manifestJson({firstBatch, secondBatch});
             // fox and owl replace each other inside the second batch. Its count is raised to two,
             // so the batch is complete and only the cycle is wrong.
             manifest["batches"][1]["count"] = 2;
             server->serve("manifest.json", manifestWith(manifest));
             server->serve("batches/2026-02-01/batch.json",
                           QByteArray::fromStdString(testing::batchJson("2026-02-01", {fox, owl}).dump()));
         },
         "Cyclic picture replacement"},
    };
    for (const Case& c : cases) {
        publish({firstBatch});
        c.setUp();
        QSignalSpy changed(source.get(), &CatalogueSource::changed);
        // Every case must fail with its message, emit changed once, and leave the catalogue
        // pointer, the saved bytes and the single saved batch untouched.
        EXPECT_EQ(awaitError<Error>(source->refreshCatalogue()), c.message) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(source->catalogue(), before) << c.name;
        EXPECT_EQ(readFile(savedFile()), savedBefore) << c.name;
        EXPECT_EQ(source->savedBatches().size(), 1u) << c.name;
    }
}

TEST_F(CdnCatalogueSourceTest, ConcurrentRefreshesShareOneRun) {
    publish({firstBatch});
    auto source = makeSource();
    awaitValue(source->loadCatalogue());
    auto first = testing::runTask(source->refreshCatalogue());
    auto second = testing::runTask(source->refreshCatalogue());
    // Each runTask has finished on return, so these two refreshes run one after the other and each
    // fetches the manifest.
    ASSERT_TRUE(first->finished && second->finished);
    EXPECT_EQ(server->hits("manifest.json"), 2) << "sequential runs each fetch";

    server->resetHits();
    auto joined =
        [](std::shared_ptr<CdnCatalogueSource> s) -> QCoro::Task<std::pair<CataloguePtr, CataloguePtr>> {
        // Both refreshes start before either is awaited, so the second joins the first run. They
        // return the same catalogue and fetch the manifest once.
        auto a = s->refreshCatalogue();
        auto b = s->refreshCatalogue();
        CataloguePtr x = co_await std::move(a);
        CataloguePtr y = co_await std::move(b);
        co_return std::pair{x, y};
    };
    const auto [x, y] = awaitValue(joined(source));
    EXPECT_EQ(x, y);
    EXPECT_EQ(server->hits("manifest.json"), 1);
}

TEST_F(CdnCatalogueSourceTest, DamagedSavedCatalogueFallsBackToItsBackup) {
    publish({firstBatch});
    awaitValue(makeSource()->refreshCatalogue());
    publish({firstBatch, secondBatch});
    awaitValue(makeSource()->refreshCatalogue());  // the first save is now the ".bak"
    const QByteArray backup = readFile(savedFile() + ".bak");
    ASSERT_FALSE(backup.isEmpty());
    {
        QFile damaged(savedFile());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // A cut-off JSON prefix makes the saved catalogue unparseable.
        damaged.write("{\"manifest\":");
    }
    // The unreachable base keeps this load to local files.
    auto source = makeSource("https://127.0.0.1:1/api/");
    EXPECT_THAT(ids(awaitValue(source->loadCatalogue())->pictures()),
                ElementsAre("cat", "dog", "moon", "star"));
    EXPECT_EQ(readFile(savedFile()), backup) << "the backup is restored";
    // The damaged file is kept beside the restored one under a catalogue.json.corrupt- name, with
    // its bytes unchanged.
    const QStringList aside = QDir(saveDir.filePath("content")).entryList({"catalogue.json.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(saveDir.filePath("content/" + aside[0])), QByteArray("{\"manifest\":"));
}

TEST_F(CdnCatalogueSourceTest, DamagedSavedCatalogueWithoutBackupGivesTheShippedPictures) {
    QDir().mkpath(saveDir.filePath("content"));
    QFile damaged(savedFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Without a .bak, bytes that are not JSON leave only the shipped pictures.
    damaged.write("\xff\xfe not json");
    damaged.close();
    auto source = makeSource("https://127.0.0.1:1/api/");
    EXPECT_THAT(ids(awaitValue(source->loadCatalogue())->pictures()), ElementsAre("star", "moon"));
}

// A kept catalogue that cannot be read (here a folder stands in its place) is an error of the
// disk, not damage: loads and refreshes fail and write nothing, and once the file reads again,
// the batches that the service no longer lists are all still there.
TEST_F(CdnCatalogueSourceTest, AnUnreadableKeptCatalogueSurvivesRefreshes) {
    publish({firstBatch});
    awaitValue(makeSource()->refreshCatalogue());
    ASSERT_TRUE(QFile::rename(savedFile(), savedFile() + ".aside"));
    // A folder named like the save makes reading it fail with the system's "Is a directory" error.
    ASSERT_TRUE(QDir().mkdir(savedFile()));
    publish({secondBatch});  // the manifest no longer lists the first batch
    server->resetHits();

    auto source = makeSource();
    const std::string readError = awaitError<Error>(source->loadCatalogue());
    EXPECT_THAT(readError, ::testing::HasSubstr("Is a directory"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Refresh fails with the same read error each time and makes no request.
        EXPECT_EQ(awaitError<Error>(source->refreshCatalogue()), readError) << attempt;
    }
    EXPECT_TRUE(QFileInfo(savedFile()).isDir()) << "nothing was written in its place";
    EXPECT_FALSE(QFile::exists(savedFile() + ".bak"));
    EXPECT_EQ(server->totalHits(), 0);

    ASSERT_TRUE(QDir(savedFile()).removeRecursively());
    ASSERT_TRUE(QFile::rename(savedFile() + ".aside", savedFile()));
    // With the file back, the refresh merges the service's fox with cat and dog, which the
    // manifest no longer lists.
    EXPECT_THAT(ids(awaitValue(source->refreshCatalogue())->pictures()),
                ElementsAre("fox", "cat", "dog", "moon", "star"));
}

// A service that sends its manifest a byte at a time is cut off at the download's deadline,
// and the next refresh starts afresh instead of joining the stuck one.
TEST_F(CdnCatalogueSourceTest, ADripFeedingServiceIsCutOffAtTheDeadline) {
    // Bytes arrive every 100 ms, well inside the 1000 ms timeout, and the body runs past a
    // thousand bytes, so only the 1500 ms deadline can end the download.
    options.timeout = 1000ms;
    options.deadline = 1500ms;
    const QByteArray manifest = QByteArray::fromStdString(testing::manifestJson({firstBatch}).dump());
    publish({firstBatch});
    server->serve("manifest.json",
                  HttpsTestServer::Response{.body = manifest + QByteArray(1000, ' '), .dripMs = 100});
    auto source = makeSource();
    awaitValue(source->loadCatalogue());
    EXPECT_EQ(awaitError<Error>(source->refreshCatalogue()), "Content download timed out");

    // After the failure the plain manifest is served, and a new refresh succeeds.
    server->serve("manifest.json", manifest);
    EXPECT_THAT(ids(awaitValue(source->refreshCatalogue())->pictures()),
                ElementsAre("cat", "dog", "moon", "star"));
}

TEST_F(CdnCatalogueSourceTest, MissingShippedAssetsFailTheFirstLoad) {
    // Without the shipped manifest, a first load has nothing to fall back on.
    QFile::remove(shippedDir.filePath("manifest.json"));
    auto source = makeSource();
    EXPECT_EQ(awaitError<Error>(source->loadCatalogue()), "Missing shipped asset manifest.json");
}

class CdnAssetTest : public CdnCatalogueSourceTest {
protected:
    // Each asset test starts with the first batch refreshed into the catalogue and the hit counts
    // reset, so the counts cover only the test's own requests.
    void SetUp() override {
        CdnCatalogueSourceTest::SetUp();
        publish({firstBatch});
        source = makeSource();
        catalogue = awaitValue(source->refreshCatalogue());
        server->resetHits();
    }
    // The id must be in the catalogue, since the found record is dereferenced as it is.
    const PictureMeta& record(const std::string& id) { return *catalogue->find(id); }

    std::shared_ptr<CdnCatalogueSource> source;
    CataloguePtr catalogue;
};

TEST_F(CdnAssetTest, PictureIsDownloadedOnceAndKept) {
    const PicturePtr picture = awaitValue(source->loadPicture(record("cat")));
    EXPECT_EQ(picture->id, "cat");
    EXPECT_EQ(server->hits("batches/2026-01-01/cat/image.pix"), 1);
    // The download is written under content/batches/<batch>/<id>/image.pix with exactly the served
    // bytes.
    EXPECT_EQ(readFile(saveDir.filePath("content/batches/2026-01-01/cat/image.pix")),
              QByteArray::fromStdString(firstBatch.pictures[0].pix));
    // The second load reads the kept file, so the hit count stays at one.
    EXPECT_EQ(awaitValue(source->loadPicture(record("cat")))->cellCount(), 16);
    EXPECT_EQ(server->hits("batches/2026-01-01/cat/image.pix"), 1) << "read from the local copy";
}

TEST_F(CdnAssetTest, ShippedPicturesComeFromTheAssets) {
    EXPECT_EQ(awaitValue(source->loadPicture(record("star")))->id, "star");
    // moon's colour thumbnail comes from the shipped fixtures as a 32 by 32 red PNG.
    EXPECT_EQ(awaitValue(source->loadThumbnail(record("moon"), true)),
              testing::pngOf(Qt::red, QSize(32, 32)));
    EXPECT_EQ(server->totalHits(), 0);
}

TEST_F(CdnAssetTest, DamagedLocalCopyIsFetchedAgain) {
    awaitValue(source->loadPicture(record("dog")));
    awaitValue(source->loadThumbnail(record("dog"), false));
    const QString pix = saveDir.filePath("content/batches/2026-01-01/dog/image.pix");
    const QString thumb = saveDir.filePath("content/batches/2026-01-01/dog/thumb.png");
    // Both kept files are overwritten with a header followed by garbage, which must fail to parse.
    for (const QString& path : {pix, thumb}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PIX 1\ngarbage");
    }
    EXPECT_EQ(awaitValue(source->loadPicture(record("dog")))->width(), 6);
    EXPECT_EQ(awaitValue(source->loadThumbnail(record("dog"), false)),
              testing::pngOf(Qt::red, QSize(16, 16)));
    // There are two hits each: the first download and the fetch after the damage. The fresh
    // thumbnail then replaces the garbage on disk.
    EXPECT_EQ(server->hits("batches/2026-01-01/dog/image.pix"), 2);
    EXPECT_EQ(server->hits("batches/2026-01-01/dog/thumb.png"), 2);
    EXPECT_EQ(readFile(thumb), testing::pngOf(Qt::red, QSize(16, 16)));
}

// A thumbnail is kept as its pixels alone, no larger than a tile needs: whatever else the file
// held (text, padding that a decoder inflates to gigabytes) never reaches the disk.
TEST_F(CdnAssetTest, ThumbnailsAreKeptAsCleanTileSizedImages) {
    // The image is 1024 by 512 with one palette colour and a 20000-character text chunk.
    QImage wide(1024, 512, QImage::Format_Indexed8);  // a palette PNG
    wide.setColorTable({QColor(Qt::blue).rgb()});
    wide.fill(0);
    wide.setText("Comment", QString(20000, 'x'));
    server->serve("batches/2026-01-01/dog/thumb_colour.png", testing::pngOf(wide));
    const QByteArray served = awaitValue(source->loadThumbnail(record("dog"), true));
    const QString kept = saveDir.filePath("content/batches/2026-01-01/dog/thumb_colour.png");
    EXPECT_EQ(readFile(kept), served);
    const QImage image = QImage::fromData(served);
    // The thumbnail comes back halved to 512 by 256 in the same blue, with no text and smaller
    // than the text alone, and the kept file holds exactly the returned bytes.
    EXPECT_EQ(image.size(), QSize(512, 256));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_TRUE(image.text("Comment").isEmpty());
    EXPECT_LT(served.size(), 20000);
}

// A local copy padded with compressed zeros, as an attacker or an older version left it, is never
// decoded: it is fetched again, and a padded download is refused.
TEST_F(CdnAssetTest, APaddedThumbnailIsRefusedWithoutBeingInflated) {
    const QString thumb = saveDir.filePath("content/batches/2026-01-01/dog/thumb.png");
    // The local copy is a 64 by 64 PNG padded with 40'000'000 bytes of compressed zeros.
    testing::writeFile(thumb, testing::paddedPng(64, 64, 40'000'000));
    EXPECT_EQ(awaitValue(source->loadThumbnail(record("dog"), false)),
              testing::pngOf(Qt::red, QSize(16, 16)));
    EXPECT_EQ(server->hits("batches/2026-01-01/dog/thumb.png"), 1) << "the padded copy was not used";
    EXPECT_EQ(readFile(thumb), testing::pngOf(Qt::red, QSize(16, 16)));

    // A download padded with 1'000'000 bytes is refused with "Invalid PNG thumbnail" and leaves no
    // file.
    server->serve("batches/2026-01-01/cat/thumb.png", testing::paddedPng(64, 64, 1'000'000));
    EXPECT_EQ(awaitError<Error>(source->loadThumbnail(record("cat"), false)), "Invalid PNG thumbnail");
    EXPECT_FALSE(QFile::exists(saveDir.filePath("content/batches/2026-01-01/cat/thumb.png")));
}

// Local copies stay within their budget, the least recently used going first; one that went is
// fetched again when it is needed. The disk's last room is the save's: no copy is kept there.
TEST_F(CdnAssetTest, LocalCopiesStayWithinTheirBudgetAndLeaveRoomForTheSave) {
    const QString copies = saveDir.filePath("content/batches/2026-01-01/");
    // The two dog thumbnail sizes set the budget below, so that it holds exactly dog's two copies.
    const qint64 dogPlain = awaitValue(source->loadThumbnail(record("dog"), false)).size();
    const qint64 dogColour = awaitValue(source->loadThumbnail(record("dog"), true)).size();
    // Removing the colour copy makes the later load download and write it again, which is the
    // point at which the cat's copy goes.
    ASSERT_TRUE(QFile::remove(copies + "dog/thumb_colour.png"));
    // The 5 ms pauses give each use a distinct time, so the least recently used copy is well
    // defined.
    QThread::msleep(5);
    awaitValue(source->loadThumbnail(record("cat"), false));
    QThread::msleep(5);
    awaitValue(source->loadThumbnail(record("dog"), false));  // used again: the cat's copy is the oldest now
    QThread::msleep(5);
    source->setCacheLimits(dogPlain + dogColour, 0);
    // Writing dog's colour copy fills the budget with dog's two files, so cat's older copy is
    // removed.
    awaitValue(source->loadThumbnail(record("dog"), true));
    EXPECT_TRUE(QFile::exists(copies + "dog/thumb.png"));
    EXPECT_TRUE(QFile::exists(copies + "dog/thumb_colour.png"));
    EXPECT_FALSE(QFile::exists(copies + "cat/thumb.png")) << "the least recently used copy went";
    awaitValue(source->loadThumbnail(record("cat"), false));
    EXPECT_EQ(server->hits("batches/2026-01-01/cat/thumb.png"), 2) << "fetched again";

    // With the default budget and a second limit of half qint64's maximum, the picture is still
    // served but no image.pix is written.
    source->setCacheLimits(CdnCatalogueSource::defaultCacheBudget, std::numeric_limits<qint64>::max() / 2);
    EXPECT_EQ(awaitValue(source->loadPicture(record("dog")))->id, "dog") << "served all the same";
    EXPECT_FALSE(QFile::exists(copies + "dog/image.pix")) << "no copy where the save needs the room";
}

TEST_F(CdnAssetTest, RejectedDownloadsWriteNothing) {
    auto wrongPalette = samplePicture("cat", "2026-01-01");
    // Adds a second colour to the palette line, so the parsed picture no longer matches its
    // record.
    wrongPalette.pix.replace(wrongPalette.pix.find("#FFFFFF"), 7, "#FFFFFF #00FF00");
    server->serve("batches/2026-01-01/cat/image.pix", QByteArray::fromStdString(wrongPalette.pix));
    // A 4096 by 2 thumbnail fails on its dimensions, and the first 20 bytes of a PNG fail as an
    // invalid PNG.
    server->serve("batches/2026-01-01/cat/thumb.png", testing::pngOf(Qt::red, QSize(4096, 2)));
    server->serve("batches/2026-01-01/cat/thumb_colour.png", testing::pngOf(Qt::red, QSize(8, 8)).left(20));
    // Dog's thumbnails are too large once by a declared length of 4'194'305 bytes and once by an
    // undeclared body of that size.
    server->serve("batches/2026-01-01/dog/thumb.png",
                  HttpsTestServer::Response{.declaredLength = 4'194'305, .stallAfter = 0});
    server->serve("batches/2026-01-01/dog/thumb_colour.png",
                  HttpsTestServer::Response{.body = QByteArray(4'194'305, 'x'), .declareLength = false});
    EXPECT_EQ(awaitError<Error>(source->loadPicture(record("cat"))), "Picture does not match catalogue");
    EXPECT_EQ(awaitError<Error>(source->loadThumbnail(record("cat"), false)), "Invalid thumbnail dimensions");
    EXPECT_EQ(awaitError<Error>(source->loadThumbnail(record("cat"), true)), "Invalid PNG thumbnail");
    EXPECT_EQ(awaitError<Error>(source->loadThumbnail(record("dog"), false)), "Content is too large");
    EXPECT_EQ(awaitError<Error>(source->loadThumbnail(record("dog"), true)), "Content is too large");
    // No rejected download created even the batches folder.
    EXPECT_FALSE(QDir(saveDir.filePath("content/batches")).exists());
}

TEST_F(CdnAssetTest, UnsafeIdsFailBeforeAnyAccess) {
    // A slash in the id, ".." as the id or the batch, and a batch with a ".." step each fail both
    // loads without any request.
    for (const auto& [batch, id] : std::vector<std::pair<std::string, std::string>>{
             {"2026-01-01", "a/b"}, {"2026-01-01", ".."}, {"..", "cat"}, {"x/../y", "cat"}}) {
        PictureMeta meta = record("cat");
        meta.batchId = batch;
        meta.id = id;
        EXPECT_EQ(awaitError<Error>(source->loadPicture(meta)), "Unsafe picture id") << batch << " " << id;
        EXPECT_EQ(awaitError<Error>(source->loadThumbnail(meta, true)), "Unsafe picture id")
            << batch << " " << id;
    }
    EXPECT_EQ(server->totalHits(), 0);
}

TEST_F(CdnAssetTest, ConcurrentLoadsOfOneThumbnailMakeOneRequest) {
    auto both = [](std::shared_ptr<CdnCatalogueSource> s, PictureMeta meta) -> QCoro::Task<bool> {
        // Both thumbnail loads start before either is awaited, so they share one download and
        // return the same non-empty bytes.
        auto a = s->loadThumbnail(meta, true);
        auto b = s->loadThumbnail(meta, true);
        const QByteArray x = co_await std::move(a);
        const QByteArray y = co_await std::move(b);
        co_return x == y && !x.isEmpty();
    };
    EXPECT_TRUE(awaitValue(both(source, record("cat"))));
    EXPECT_EQ(server->hits("batches/2026-01-01/cat/thumb_colour.png"), 1);
}

}  // namespace
}  // namespace tinterra

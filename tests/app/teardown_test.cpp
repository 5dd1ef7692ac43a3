/*
 * Runs the whole game over a save on disk and an HTTPS test server on loopback, then destroys it
 * while work is pending. The pending work is a catalogue refresh, two downloads of one picture and
 * an archive save. SetUp serves the packaged manifest and batches, gives the shipped source an
 * empty manifest, and awaits one refresh so the CDN source holds a catalogue. stallTheService then
 * makes the manifest and picture requests hang. The test destroys the game, then the server, and
 * checks how each pending task ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "archive/completed_artwork_providers.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/cdn_catalogue_source.h"
#include "catalogue/content_rules.h"
#include "main/app_root.h"
#include "main/storage_bootstrap.h"
#include "platform/clock.h"
#include "screens/library_screen.h"
#include "screens/scroll_view.h"
#include "state/app_storage.h"
#include "state/file_storage_backend.h"
#include "state/progress_state.h"
#include "state/progress_store.h"
#include "support/https_test_server.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::HttpsTestServer;
using testing::messageOf;
using testing::observe;
using testing::waitUntil;

// An unreadable file yields an empty array; SetUp asserts on the picture's bytes so a missing file
// fails there.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A task without a result as one that observe() can follow.
QCoro::Task<bool> ended(QCoro::Task<void> task) {
    co_await task;
    // Yields true only once the wrapped task has finished.
    co_return true;
}

// Hands an already built storage back as a task, the form StorageBootstrap's opener returns.
QCoro::Task<std::shared_ptr<AppStorage>> opened(std::shared_ptr<AppStorage> storage) {
    co_return storage;
}

// A save on disk whose one finished picture has no archived image yet.
std::shared_ptr<AppStorage> saveWithFinished(std::shared_ptr<FileStorageBackend> backend,
                                             const PictureMeta& meta) {
    // One mask entry per cell; for example, a 10 by 12 picture gives 120 cells.
    const auto cells = static_cast<std::size_t>(meta.width * meta.height);
    PictureProgress record;
    record.painted = Mask::filled(cells, 1);
    record.wrong = Mask::filled(cells, PictureProgress::noWrongColour);
    record.cellCount = static_cast<std::int64_t>(cells);
    // cellsDone equal to cellCount, with one finish and three stars, marks the picture as
    // finished.
    record.cellsDone = record.cellCount;
    record.timesFinished = 1;
    record.bestStars = 3;
    ProgressState progress;
    progress.byId.emplace_back(meta.id, record);
    auto storage = std::make_shared<AppStorage>(std::move(backend));
    // The progress goes in under ProgressStore's section name, where the game reads it on start.
    storage->update(ProgressStore::sectionName, progress.toJson());
    return storage;
}

// The whole game over a save on disk and a content service on loopback that already delivered
// its catalogue once; every picture comes from the service.
class AppTeardownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid() && shippedDir.isValid());
        QString problem;
        server = HttpsTestServer::start(&problem);
        ASSERT_TRUE(server) << problem.toStdString();
        QFile shippedManifest(shippedDir.filePath(content::kManifestPath));
        ASSERT_TRUE(shippedManifest.open(QIODevice::WriteOnly));
        // An empty batch list gives the shipped source no pictures, so every picture must come
        // from the server.
        shippedManifest.write(R"({"version":1,"batches":[]})");
        shippedManifest.close();

        const QDir published(AssetCatalogueSource::defaultRoot());
        server->serve(content::kManifestPath, readFile(published.filePath(content::kManifestPath)));
        // Serves every directory under "batches" at the path content::batchPath gives for its
        // name.
        for (const QString& batch :
             QDir(published.filePath("batches")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString path = QString::fromStdString(content::batchPath(batch.toStdString()));
            server->serve(path, readFile(published.filePath(path)));
        }
        backend = std::make_shared<FileStorageBackend>(saveDir.path());
        FetchOptions options;
        // The server's own certificates are added so TLS to the loopback server succeeds.
        options.extraCaCertificates = server->certificates();
        source = CdnCatalogueSource::create(
            backend, {server->baseUrl().toStdString(),
                      std::make_shared<AssetCatalogueSource>(shippedDir.path()), contentFetcher(options)});
        // This first refresh is what later makes the server's manifest hit count exceed one.
        const CataloguePtr catalogue = testing::awaitValue(source->refreshCatalogue());
        ASSERT_FALSE(catalogue->pictures().empty());
        // The catalogue's first picture is the one the save marks finished.
        finished = catalogue->pictures().front();
        picturePath = QString::fromStdString(content::assetPath(finished, content::kPictureFile));
        pictureBytes = readFile(published.filePath(picturePath));
        ASSERT_FALSE(pictureBytes.isEmpty());
    }

    // From here on the service sends the headers of the catalogue and of the finished picture,
    // then nothing more: those requests stay in flight until the server goes.
    void stallTheService() {
        // stallAfter 0 sends the headers and no body bytes, so the client waits until the
        // connection drops.
        server->serve(content::kManifestPath, HttpsTestServer::Response{.body = "{}", .stallAfter = 0});
        server->serve(picturePath, HttpsTestServer::Response{.body = pictureBytes, .stallAfter = 0});
    }

    // The game opens the prepared storage, builds AppRoot on the fixture's frame source, and has
    // the catalogue source provider overridden to the CDN source under test.
    std::unique_ptr<StorageBootstrap> startGame(std::shared_ptr<AppStorage> storage) {
        auto game = std::make_unique<StorageBootstrap>(
            [storage] { return opened(storage); },
            [this](StateContainer& container) { return new AppRoot(container, frames); }, frames, nullptr,
            std::vector<Override>{
                catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(source))});
        game->resize(1280, 720);
        game->show();
        return game;
    }

    QTemporaryDir saveDir;
    QTemporaryDir shippedDir;
    std::unique_ptr<HttpsTestServer> server;
    std::shared_ptr<FileStorageBackend> backend;
    std::shared_ptr<CdnCatalogueSource> source;
    PictureMeta finished;
    QString picturePath;
    QByteArray pictureBytes;
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
};

TEST_F(AppTeardownTest, TheGameGoesWhileARefreshADownloadAndASaveAreInFlight) {
    stallTheService();
    auto game = startGame(saveWithFinished(backend, finished));
    // The storage task completes at once, so the bootstrap is already past opening when the
    // constructor returns.
    ASSERT_EQ(game->stage(), StorageBootstrap::Stage::opened);
    auto* app = qobject_cast<AppRoot*>(game->app());
    ASSERT_NE(app, nullptr);
    StateContainer& container = *game->container();
    auto* library = app->findChild<LibraryScreen*>();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(waitUntil([&] { return library->list() != nullptr; }));

    // A catalogue refresh, asked for by the app coming back and by the Library's pull.
    app->didChangeAppLifecycleState(AppLifecycleState::resumed);
    library->list()->refresh();
    auto refresh = observe(source->refreshCatalogue());
    // The finished picture, downloaded for the archive's catch-up and for painting it.
    auto picture = observe(container.future(pictureProvider(QString::fromStdString(finished.id))));
    auto download = observe(source->loadPicture(finished));
    // More than one manifest hit means a refresh from the game has reached the server, and one
    // picture hit means a download is in flight.
    ASSERT_TRUE(
        waitUntil([&] { return server->hits(content::kManifestPath) > 1 && server->hits(picturePath) > 0; }));
    // The archive's save of the finished picture.
    const PicturePtr painted =
        AssetCatalogueSource(AssetCatalogueSource::defaultRoot()).readPicture(finished);
    auto save = observe(ended(container.read(completedArtworkProvider)->save(painted, finished.id)));

    // QPointers become null when the objects they watch are deleted, which is how the teardown is
    // checked.
    const QPointer<StateContainer> containerWatch(&container);
    const QPointer<QWidget> appWatch(app);
    // The game goes while the server still stalls, so every request is still pending at that
    // moment.
    game.reset();
    EXPECT_TRUE(appWatch.isNull());
    EXPECT_TRUE(containerWatch.isNull());

    // The service goes too: the stalled requests fail now, and everything that waited resumes
    // after the game is gone.
    server.reset();
    ASSERT_TRUE(waitUntil(
        [&] { return refresh->finished && download->finished && picture->finished && save->finished; }));
    testing::settleEvents();
    EXPECT_EQ(messageOf(refresh->error), "Content download failed");
    EXPECT_EQ(messageOf(download->error), "Content download failed");
    // The provider's download outlived the container, so it reports the disposal rather than the
    // network failure.
    EXPECT_EQ(messageOf(picture->error), "State container was disposed");
    EXPECT_EQ(messageOf(save->error), "") << "a save that began still writes the image";
    // The archived image was written even though the game was destroyed mid-save.
    EXPECT_TRUE(QFile::exists(saveDir.filePath(CompletedArtworkArchive::pathFor(finished.id))));
}

}  // namespace
}  // namespace tinterra

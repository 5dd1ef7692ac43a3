/*
 * Tests the archive's start-up reconciliation through a StateContainer, with a real ProgressStore
 * and archive wired over two recording doubles. RecordingBackend keeps bytes in memory and notes
 * every write key. RecordingSource serves a tiny catalogue and notes each picture it loads. Each
 * test first presets some archive images. It then calls open() to record finished pictures and
 * build the container, and reconcile() to await completedArtworkReconciliationProvider. Finally it
 * checks which pictures were loaded, which archive keys were written, what bytes are stored and
 * what artworkArchiveErrorProvider reports. open() must come before reconcile(), which uses the
 * container open() builds.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../state/progress_fixtures.h"
#include "archive/completed_artwork_providers.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/catalogue_source.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;

// A memory backend that notes every write. Its read copies the stored bytes (the base class
// moves them out, so a second read of a key would find nothing).
class RecordingBackend : public MemoryStorageBackend {
public:
    // Finds the key in entries() and returns a copy of its bytes, so the entry stays for later
    // reads and for stored(). A key never written gives nullopt.
    QCoro::Task<std::optional<QByteArray>> read(QString key) override {
        const auto found = entries().find(key);
        const std::optional<QByteArray> bytes =
            found == entries().end() ? std::nullopt : std::optional<QByteArray>(found->second);
        co_return bytes;
    }
    QCoro::Task<void> write(QString key, QByteArray bytes) override {
        // The key is noted before the base write starts, so writes follows call order and also
        // holds keys written by the progress store.
        writes.push_back(key.toStdString());
        QCoro::Task<void> writing = MemoryStorageBackend::write(key, bytes);
        co_await writing;
    }
    // Puts bytes in place as an earlier session would have, without noting a write.
    void preset(const std::string& key, const QByteArray& bytes) {
        // Calls the base class write directly, skipping this class's override, so the key never
        // reaches writes; awaitValue blocks until the bytes are stored.
        const QString name = QString::fromStdString(key);
        awaitValue(MemoryStorageBackend::write(name, bytes));
    }
    // Synchronous copy of the stored bytes for assertions, or nullopt when the key holds nothing.
    std::optional<QByteArray> stored(const std::string& key) const {
        const auto found = entries().find(QString::fromStdString(key));
        if (found == entries().end()) return std::nullopt;
        return found->second;
    }
    // Every key written through the override, in call order; tests filter it by the "completed/"
    // prefix to keep only archive writes.
    std::vector<std::string> writes;
};

// A catalogue of small pictures that notes which pictures were loaded, in order.
class RecordingSource : public CatalogueSource {
public:
    explicit RecordingSource(std::vector<std::string> catalogueIds) : ids(std::move(catalogueIds)) {}

    // Builds one batch, "2026-01-01", holding a 2×2, one-colour, four-cell, one-frame record for
    // each id, listed in the order of ids and titled by the id.
    QCoro::Task<CataloguePtr> loadCatalogue() override {
        std::vector<PictureMeta> records;
        for (const std::string& id : ids) {
            PictureMeta meta;
            meta.id = id;
            meta.batchId = "2026-01-01";
            meta.title = id;
            meta.width = 2;
            meta.height = 2;
            meta.colours = 1;
            meta.cells = 4;
            meta.frames = 1;
            records.push_back(std::move(meta));
        }
        const CataloguePtr catalogue =
            std::make_shared<const Catalogue>(std::vector<std::string>{"2026-01-01"}, std::move(records));
        co_return catalogue;
    }
    QCoro::Task<PicturePtr> loadPicture(PictureMeta meta) override {
        // The id is noted before yielding to the event loop, so loaded shows the order loads began
        // even when they finish interleaved.
        loaded.push_back(meta.id);
        co_await yieldToEventLoop();
        auto picture = std::make_shared<pixfmt::PixPicture>();
        picture->id = meta.id;
        picture->title = meta.title;
        picture->palette = {"#3366CC"};
        // The picture is 2×2 with every cell on palette index 0, the single colour.
        picture->frames = {pixfmt::PixFrame{2, 2, std::vector<std::uint8_t>(4, 0)}};
        const PicturePtr result = picture;
        co_return result;
    }
    QCoro::Task<QByteArray> loadThumbnail(PictureMeta, bool) override { co_return QByteArray(); }

    // Catalogue ids in the order loadCatalogue lists them.
    std::vector<std::string> ids;
    // Ids of loaded pictures, in the order the loads began.
    std::vector<std::string> loaded;
};

// Encodes a 4×4 green ARGB image as PNG; the tests use it as an intact image left by an earlier
// session.
QByteArray validPng() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Archive storage key for an id, as std::string so it compares with writes and stored().
std::string pathOf(const std::string& id) {
    return CompletedArtworkArchive::pathFor(id).toStdString();
}

// A save whose progress has the given pictures finished, with the game's own archive and
// renderer over a recording backend and catalogue.
class ReconciliationTest : public ::testing::Test {
protected:
    // Records each finished id as a complete four-cell run with runId "run-<id>". It then builds a
    // container whose storage, progress and catalogue-source providers are overridden with these
    // objects.
    void open(const std::vector<std::string>& finishedIds, std::vector<std::string> catalogueIds) {
        storage = std::make_shared<AppStorage>(backend);
        progress = std::make_shared<ProgressStore>(storage, "2026-01-05");
        for (const std::string& id : finishedIds) {
            PictureProgress run = testing::completeRecord(4);
            run.runId = "run-" + id;
            progress->recordFinish(id, run, false, 3, "2026-01-05");
        }
        source = std::make_shared<RecordingSource>(std::move(catalogueIds));
        container = std::make_unique<StateContainer>(std::vector<Override>{
            appStorageProvider.overrideWithValue(storage), progressProvider.overrideWithValue(progress),
            catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(source))});
    }

    // Blocks until the reconciliation provider's future completes, then flushes the container
    // before assertions read other entries.
    void reconcile() {
        awaitValue(container->future(completedArtworkReconciliationProvider));
        container->flush();
    }

    // Created with the fixture, so tests can preset it before open() wraps it in AppStorage.
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    std::shared_ptr<AppStorage> storage;
    std::shared_ptr<ProgressStore> progress;
    std::shared_ptr<RecordingSource> source;
    std::unique_ptr<StateContainer> container;
};

// b-2 already holds a valid PNG and is left alone. d-4 holds text, so it counts as damaged. a-1
// and c-3 have nothing stored. Although the finishes were recorded as d-4, a-1, c-3, b-2, the
// loads and writes run a-1, c-3, d-4.
TEST_F(ReconciliationTest, RendersOnlyMissingOrDamagedImagesInAscendingIdOrder) {
    const QByteArray kept = validPng();
    backend->preset(pathOf("b-2"), kept);
    backend->preset(pathOf("d-4"), QByteArray("not a png at all, just text"));
    // Finished out of order; "e-5" is in the catalogue but not finished.
    open({"d-4", "a-1", "c-3", "b-2"}, {"a-1", "b-2", "c-3", "d-4", "e-5"});

    reconcile();

    // e-5 is in the catalogue but never finished, so it is neither loaded nor written.
    EXPECT_EQ(source->loaded, (std::vector<std::string>{"a-1", "c-3", "d-4"}));
    std::vector<std::string> archiveWrites;
    // Keeps only archive keys; other writes to the backend are ignored.
    for (const std::string& key : backend->writes)
        if (key.rfind("completed/", 0) == 0) archiveWrites.push_back(key);
    EXPECT_EQ(archiveWrites, (std::vector<std::string>{pathOf("a-1"), pathOf("c-3"), pathOf("d-4")}));
    for (const std::string id : {"a-1", "c-3", "d-4"}) {
        SCOPED_TRACE(id);
        // Each rewritten image, including the one for damaged d-4, must now pass the archive's own
        // validity check.
        EXPECT_TRUE(CompletedArtworkArchive::validArchive(backend->stored(pathOf(id))));
    }
    // The valid image is untouched, byte for byte.
    EXPECT_EQ(backend->stored(pathOf("b-2")), std::optional<QByteArray>(kept));
    EXPECT_EQ(backend->stored(pathOf("e-5")), std::nullopt);
    EXPECT_EQ(container->read(artworkArchiveErrorProvider), std::nullopt);
}

// gone-2 is finished but absent from the catalogue. It is never loaded and has no image, the error
// entry names it, and a-1 and c-3 are still archived.
TEST_F(ReconciliationTest, APictureMissingFromTheCatalogueSetsTheFailureAndTheOthersGoOn) {
    open({"a-1", "gone-2", "c-3"}, {"a-1", "c-3"});

    reconcile();

    EXPECT_EQ(source->loaded, (std::vector<std::string>{"a-1", "c-3"}));
    EXPECT_TRUE(CompletedArtworkArchive::validArchive(backend->stored(pathOf("a-1"))));
    EXPECT_TRUE(CompletedArtworkArchive::validArchive(backend->stored(pathOf("c-3"))));
    EXPECT_EQ(backend->stored(pathOf("gone-2")), std::nullopt);
    EXPECT_EQ(container->read(artworkArchiveErrorProvider), ArtworkArchiveFailure{"gone-2"});
}

// With no finished pictures, nothing is loaded or written even though the catalogue has a picture.
TEST_F(ReconciliationTest, NothingFinishedRendersNothing) {
    open({}, {"a-1"});

    reconcile();

    EXPECT_TRUE(source->loaded.empty());
    EXPECT_EQ(backend->stored(pathOf("a-1")), std::nullopt);
    EXPECT_EQ(container->read(artworkArchiveErrorProvider), std::nullopt);
}

}  // namespace
}  // namespace tinterra

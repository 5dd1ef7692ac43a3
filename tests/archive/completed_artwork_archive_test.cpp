/*
 * Unit tests for CompletedArtworkArchive alone. The fixture builds an archive over a
 * CountingBackend, a finished-id predicate that reads the finished set live, and a Renderer that
 * returns PNG bytes sized to the picture. loader() serves pictures from a map and throws
 * StateError for unknown ids. Tests cover the path rule, PNG validation, reconcile order and the
 * skipping of valid images, rewriting a truncated image, the failure notice across retries and
 * after dispose, coalescing of concurrent saves, and refusals. A test that swaps the backend must
 * do so before makeArchive(), which takes the pointer held at that moment.
 */
#include "archive/completed_artwork_archive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <map>
#include <memory>
#include <set>

#include "platform/completion.h"
#include "platform/errors.h"
#include "state/memory_storage_backend.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitError;
using testing::awaitValue;

// One frame of width×height cells, all on palette index 0, with a single red colour; 2×2 by
// default.
PicturePtr pictureOf(const std::string& id, int width = 2, int height = 2) {
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = id;
    picture->palette = {"#FF0000"};
    picture->frames = {pixfmt::PixFrame{width, height, std::vector<std::uint8_t>(width * height, 0)}};
    return picture;
}

// Encodes a solid red ARGB image of the given size as PNG.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A renderer that draws the picture's size and notes the order of the ids it drew; it answers
// from the event loop, so saves interleave as real ones do.
struct Renderer {
    // Ids in the order rendering began; each is pushed before the yield.
    std::vector<std::string> rendered;
    QByteArray override;  // when set, the bytes every rendering returns

    // The lambda captures this, so the Renderer must outlive any archive using it; the fixture
    // owns both.
    CompletedArtworkArchive::Render function() {
        return [this](PicturePtr picture) -> QCoro::Task<QByteArray> {
            rendered.push_back(picture->id);
            co_await yieldToEventLoop();
            // With no override, the bytes are a PNG matching the picture's width and height.
            co_return override.isEmpty() ? pngOf(picture->width(), picture->height()) : override;
        };
    }
};

// A backend that notes every write on top of a memory backend.
class CountingBackend : public MemoryStorageBackend {
public:
    using MemoryStorageBackend::MemoryStorageBackend;
    // Reads a copy (README, Coroutines).
    QCoro::Task<std::optional<QByteArray>> read(QString key) override {
        const auto found = entries().find(key);
        const std::optional<QByteArray> bytes =
            found == entries().end() ? std::nullopt : std::optional<QByteArray>(found->second);
        co_return bytes;
    }
    QCoro::Task<void> write(QString key, QByteArray bytes) override {
        // Each key is noted before the base write, in call order.
        writes.push_back(key);
        QCoro::Task<void> writing = MemoryStorageBackend::write(key, bytes);
        co_await writing;
    }
    std::vector<QString> writes;
};

// Holds the state each test arranges before makeArchive(): the backend, the finished set, the
// picture map and the renderer.
class ArchiveTest : public ::testing::Test {
protected:
    // The predicate captures this, so later changes to finished are seen. The backend is the one
    // held at this call.
    std::shared_ptr<CompletedArtworkArchive> makeArchive() {
        return std::make_shared<CompletedArtworkArchive>(
            backend, [this](const std::string& id) { return finished.contains(id); }, renderer.function());
    }

    // Loads pictures of a small catalogue; an unknown id fails as a missing source would.
    CompletedArtworkArchive::LoadPicture loader() {
        // Yields before answering, so loads complete from the event loop; an id missing from the
        // map throws.
        return [this](const std::string& id) -> QCoro::Task<PicturePtr> {
            co_await yieldToEventLoop();
            if (!catalogue.contains(id)) throw StateError("Source artwork unavailable");
            const PicturePtr found = catalogue.at(id);  // co_return would move the map's entry out
            co_return found;
        };
    }

    // Runs one reconcile pass with the fixture's loader and blocks until it ends.
    void reconcile(CompletedArtworkArchive& archive, std::vector<std::string> ids) {
        const CompletedArtworkArchive::LoadPicture load = loader();
        QCoro::Task<void> task = archive.reconcile(ids, load);
        awaitValue(std::move(task));
    }

    // Returns the save task without awaiting it, so a test can start two saves before awaiting
    // either. The picture's id and the save id may differ.
    QCoro::Task<void> save(CompletedArtworkArchive& archive, const std::string& pictureId,
                           const std::string& id) {
        const PicturePtr picture = pictureOf(pictureId);
        return archive.save(picture, id);
    }

    std::shared_ptr<CountingBackend> backend = std::make_shared<CountingBackend>();
    std::set<std::string> finished;
    std::map<std::string, PicturePtr> catalogue;
    Renderer renderer;
};

// Ids map to "completed/<id>.png". The empty id, ids with "/" or ".", a leading "-" and a
// 129-character id all throw ArgumentError.
TEST_F(ArchiveTest, PathsFollowTheContentIdRule) {
    EXPECT_EQ(CompletedArtworkArchive::pathFor("cat-02"), "completed/cat-02.png");
    EXPECT_EQ(CompletedArtworkArchive::pathFor("p20261023-002-e32-v1"), "completed/p20261023-002-e32-v1.png");
    for (const std::string& id :
         std::vector<std::string>{"", "../state", "a/b", "a.b", "-lead", std::string(129, 'a')}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(CompletedArtworkArchive::pathFor(id), ArgumentError);
    }
}

TEST_F(ArchiveTest, ValidityNeedsASaneDecodablePng) {
    // The 3×2 image and a 1024×1024 one are accepted. A 1025-pixel-wide image is refused.
    const QByteArray good = pngOf(3, 2);
    QByteArray wide = pngOf(1025, 1);
    QByteArray corruptBody = good;
    // Zeroes eight bytes from offset 40 while keeping the length and the signature, so only the
    // decode can reject it.
    corruptBody.replace(40, 8, QByteArray(8, '\0'));
    EXPECT_TRUE(CompletedArtworkArchive::validArchive(good));
    EXPECT_TRUE(CompletedArtworkArchive::validArchive(pngOf(1024, 1024)));
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(std::nullopt));
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(good.left(10)));
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(good.left(good.size() / 2)));
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(wide));
    // Same body behind a GIF signature in place of the first six bytes.
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(QByteArray("GIF89a") + good.mid(6)));
    EXPECT_FALSE(CompletedArtworkArchive::validArchive(corruptBody));
}

TEST_F(ArchiveTest, ReconcilingRendersMissingImagesInTheGivenOrder) {
    for (const std::string id : {"a-1", "b-2", "c-3"}) {
        finished.insert(id);
        catalogue[id] = pictureOf(id);
    }
    // The backend is replaced before makeArchive(), so the archive sees b-2's valid image as left
    // by an earlier session.
    backend =
        std::make_shared<CountingBackend>(std::map<QString, QByteArray>{{"completed/b-2.png", pngOf(2, 2)}});
    auto archive = makeArchive();
    reconcile(*archive, {"a-1", "b-2", "c-3"});
    // Only the missing images are drawn and written, in the order the ids were given.
    EXPECT_EQ(renderer.rendered, (std::vector<std::string>{"a-1", "c-3"}));
    EXPECT_EQ(backend->writes, (std::vector<QString>{"completed/a-1.png", "completed/c-3.png"}));
    EXPECT_EQ(archive->failure(), std::nullopt);
}

TEST_F(ArchiveTest, ATruncatedImageIsRewritten) {
    finished.insert("a-1");
    catalogue["a-1"] = pictureOf("a-1", 4, 3);
    // The stored bytes are the first ten bytes of a 4×3 PNG. hasValidOriginal rejects them before
    // the pass and accepts the rewrite after it.
    backend = std::make_shared<CountingBackend>(
        std::map<QString, QByteArray>{{"completed/a-1.png", pngOf(4, 3).left(10)}});
    auto archive = makeArchive();
    EXPECT_FALSE(awaitValue(archive->hasValidOriginal("a-1")));
    reconcile(*archive, {"a-1"});
    EXPECT_EQ(backend->writes, (std::vector<QString>{"completed/a-1.png"}));
    EXPECT_TRUE(awaitValue(archive->hasValidOriginal("a-1")));
}

// gone-2 is finished but not in the map, so its load throws.
TEST_F(ArchiveTest, APictureMissingFromTheCatalogueKeepsTheFailureAcrossRetries) {
    finished = {"a-1", "gone-2"};
    catalogue["a-1"] = pictureOf("a-1");
    auto archive = makeArchive();
    QSignalSpy changes(archive.get(), &CompletedArtworkArchive::failureChanged);
    reconcile(*archive, {"a-1", "gone-2"});
    ASSERT_TRUE(archive->failure().has_value());
    EXPECT_EQ(archive->failure()->id, "gone-2");
    // failureChanged fires once for the first failing pass.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(backend->writes, (std::vector<QString>{"completed/a-1.png"}));

    // A retry while the picture is still absent keeps the notice.
    reconcile(*archive, {"a-1", "gone-2"});
    ASSERT_TRUE(archive->failure().has_value());
    EXPECT_EQ(archive->failure()->id, "gone-2");

    // Once the picture is back, its image is made and the failure clears.
    catalogue["gone-2"] = pictureOf("gone-2");
    reconcile(*archive, {"a-1", "gone-2"});
    EXPECT_EQ(archive->failure(), std::nullopt);
    // The cumulative list shows a-1 drawn only once across three passes, and gone-2 drawn once it
    // loads.
    EXPECT_EQ(renderer.rendered, (std::vector<std::string>{"a-1", "gone-2"}));
}

TEST_F(ArchiveTest, TwoQuickSavesOfOneIdRenderAndWriteOnce) {
    finished.insert("a-1");
    auto archive = makeArchive();
    // Both saves start before either is awaited. The archive still renders and writes a-1 only
    // once, and a third save after they finish renders nothing.
    QCoro::Task<void> first = save(*archive, "a-1", "a-1");
    QCoro::Task<void> second = save(*archive, "a-1", "a-1");
    awaitValue(std::move(first));
    awaitValue(std::move(second));
    EXPECT_EQ(renderer.rendered.size(), 1u);
    EXPECT_EQ(backend->writes.size(), 1u);
    // A later save finds the sound image and does nothing.
    awaitValue(save(*archive, "a-1", "a-1"));
    EXPECT_EQ(renderer.rendered.size(), 1u);
}

TEST_F(ArchiveTest, SaveRefusesWhatItMustNotArchive) {
    finished.insert("a-1");
    auto archive = makeArchive();
    EXPECT_EQ(awaitError<StateError>(save(*archive, "b-2", "b-2")), "Only finished pictures can be archived");
    // A picture whose own id is not finished is refused even under the finished id a-1.
    EXPECT_EQ(awaitError<StateError>(save(*archive, "b-2", "a-1")), "Only finished pictures can be archived");
    archive->dispose();
    // After dispose() every save fails with this message, even for a finished picture.
    EXPECT_EQ(awaitError<StateError>(save(*archive, "a-1", "a-1")), "Archive is closed");
    EXPECT_TRUE(backend->writes.empty());
    EXPECT_TRUE(renderer.rendered.empty());
}

TEST_F(ArchiveTest, ABadRenderingIsAFailureAndWritesNothing) {
    finished.insert("a-1");
    // Non-empty, so every rendering returns these bytes, which are not a PNG.
    renderer.override = "not a png at all, but long enough";
    auto archive = makeArchive();
    EXPECT_EQ(awaitError<FormatError>(save(*archive, "a-1", "a-1")), "Invalid rendered artwork");
    ASSERT_TRUE(archive->failure().has_value());
    EXPECT_EQ(archive->failure()->id, "a-1");
    EXPECT_TRUE(backend->writes.empty());
    // A failure of another id replaces it; dispose drops it and nothing changes after.
    reconcile(*archive, {"b-2"});
    EXPECT_EQ(archive->failure()->id, "b-2");
    archive->dispose();
    EXPECT_EQ(archive->failure(), std::nullopt);
    // After dispose() a failing pass no longer records a failure.
    reconcile(*archive, {"b-2"});
    EXPECT_EQ(archive->failure(), std::nullopt);
}

}  // namespace
}  // namespace tinterra

/*
 * Checks that completedArtworkProvider gives one archive per container and that
 * artworkArchiveErrorProvider shows the archive's failure after a flush. It also checks that
 * destroying the container closes the archive and drops its failure.
 */
#include "archive/completed_artwork_providers.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/completion.h"
#include "platform/errors.h"
#include "state/memory_storage_backend.h"
#include "state/storage_providers.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;

// Stands in for the load of a picture absent from the catalogue: it yields, then throws.
QCoro::Task<PicturePtr> missingPicture(const std::string&) {
    co_await yieldToEventLoop();
    throw StateError("Source artwork unavailable");
}

TEST(ArchiveEntries, TheErrorEntryFollowsTheArchiveAndDisposalClosesIt) {
    auto storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    std::shared_ptr<CompletedArtworkArchive> archive;
    {
        StateContainer container({appStorageProvider.overrideWithValue(storage)});
        archive = container.read(completedArtworkProvider);
        // A second read returns the same archive object.
        EXPECT_EQ(container.read(completedArtworkProvider), archive);
        EXPECT_EQ(container.read(artworkArchiveErrorProvider), std::nullopt);

        const std::vector<std::string> ids{"gone-2"};
        const CompletedArtworkArchive::LoadPicture load = missingPicture;
        QCoro::Task<void> reconciling = archive->reconcile(ids, load);
        awaitValue(std::move(reconciling));
        // Flushed before reading, so the error entry reflects the failure the pass recorded.
        container.flush();
        const auto failure = container.read(artworkArchiveErrorProvider);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->id, "gone-2");
        EXPECT_FALSE(archive->closed());
    }
    // The container is gone at the closing brace, and with it the archive is closed and its
    // failure dropped.
    EXPECT_TRUE(archive->closed());
    EXPECT_EQ(archive->failure(), std::nullopt);
}

}  // namespace
}  // namespace tinterra

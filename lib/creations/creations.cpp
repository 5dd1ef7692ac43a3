/*
 * Keeps, deletes and sweeps up the player's own pictures across three stores: the creation store
 * behind the catalogue, the progress store and the archive of finished images. A delete removes
 * the list entry first, then the progress, then the archived image. The sweep at start clears the
 * progress and images of creation ids that the store no longer lists.
 */
#include "creations/creations.h"

#include <algorithm>

#include "archive/completed_artwork_providers.h"
#include "catalogue/catalogue_providers.h"
#include "platform/errors.h"
#include "state/progress_store.h"

namespace tinterra {

// The container may go while a disk operation runs (the window closes): everything needed is
// taken from it before the first co_await, and held by shared_ptr.

QCoro::Task<std::string> keepCreation(StateContainer& container, pixfmt::PixPicture picture) {
    const std::shared_ptr<CreationStore> store = container.read(creationStoreProvider);
    QCoro::Task<PictureMeta> adding = store->add(std::move(picture));
    const PictureMeta record = co_await std::move(adding);
    // Only the id of the stored record is returned, and that id is the one the store assigned.
    co_return record.id;
}

QCoro::Task<void> deleteCreation(StateContainer& container, std::string id) {
    // A non-creation id fails the task before any store is read or changed.
    if (!isCreationId(id)) throw ArgumentError("Not a creation id");
    const std::shared_ptr<CreationStore> store = container.read(creationStoreProvider);
    const std::shared_ptr<ProgressStore> progress = container.read(progressProvider);
    const std::shared_ptr<CompletedArtworkArchive> archive = container.read(completedArtworkProvider);
    // The list forgets it first: once it is out of the catalogue, nothing opens it again.
    QCoro::Task<void> removing = store->remove(id);
    co_await std::move(removing);
    // Progress is forgotten in memory and then flushed, so the removal reaches the store before
    // the finished image goes.
    progress->forget(id);
    QCoro::Task<void> flushing = progress->flush();
    co_await std::move(flushing);
    QCoro::Task<void> unarchiving = archive->remove(id);
    co_await std::move(unarchiving);
}

QCoro::Task<void> sweepLeftoversOfDeletedCreations(StateContainer& container) {
    const std::shared_ptr<CreationStore> store = container.read(creationStoreProvider);
    const std::shared_ptr<ProgressStore> progress = container.read(progressProvider);
    const std::shared_ptr<CompletedArtworkArchive> archive = container.read(completedArtworkProvider);
    QCoro::Task<std::vector<PictureMeta>> listing = store->list();
    const std::vector<PictureMeta> kept = co_await std::move(listing);
    // An id counts as left over only when it has the creation id form and no kept record carries
    // it, so the ids of other pictures are never touched.
    const auto leftOver = [&kept](const std::string& id) {
        return isCreationId(id) && std::none_of(kept.begin(), kept.end(),
                                                [&](const PictureMeta& record) { return record.id == id; });
    };
    bool forgot = false;
    // The entries are copied before the loop, so the loop walks a copy that forget does not
    // change.
    const ProgressEntries entries = progress->state().byId;
    for (const ProgressEntry& entry : entries) {
        if (!leftOver(entry.first)) continue;
        progress->forget(entry.first);
        forgot = true;
    }
    // The store is flushed once for all forgotten entries, and not at all when none were
    // forgotten.
    if (forgot) {
        QCoro::Task<void> flushing = progress->flush();
        co_await std::move(flushing);
    }
    QCoro::Task<std::vector<std::string>> images = archive->keptIds();
    // Images are removed one at a time, each awaited before the next.
    for (const std::string& id : co_await std::move(images)) {
        if (!leftOver(id)) continue;
        QCoro::Task<void> removing = archive->remove(id);
        co_await std::move(removing);
    }
}

}  // namespace tinterra

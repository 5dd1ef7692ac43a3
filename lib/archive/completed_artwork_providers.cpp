/*
 * Wires the completed-artwork archive into the state container through three providers.
 * completedArtworkProvider builds the archive on the save's storage backend, with a finished test
 * that reads progress at call time and a PNG renderer, and disposes it with its entry. The
 * reconciliation provider watches the archive, the catalogue source and the catalogue, and
 * snapshots the finished ids as one key. It reruns itself only when that key changes, and hands
 * the archive a loader that fetches each picture through the catalogue. The error provider rereads
 * the archive's failure each time the archive emits failureChanged.
 */
#include "archive/completed_artwork_providers.h"

#include <QPointer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/picture_renderer.h"
#include "catalogue/catalogue_providers.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"

namespace tinterra {
namespace {

// The ids of the finished pictures, ascending, joined with U+0000: the reconciliation runs
// again only when this changes.
std::string finishedKey(const ProgressState& progress) {
    // The ids are the keys of the finished map. Sorting them makes the key depend only on which
    // ids are finished, not on the map's iteration order.
    std::vector<std::string> ids;
    for (const auto& [id, record] : progress.finished()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    std::string key;
    for (const std::string& id : ids) {
        // The separator goes only between ids. For {"b","a"} the key is "a\0b", a single id gives
        // just that id, and no finished pictures give an empty key.
        if (!key.empty()) key.push_back('\0');
        key += id;
    }
    return key;
}

// Inverse of finishedKey. Splits on U+0000 and returns the ids in the key's ascending order.
std::vector<std::string> idsOf(const std::string& key) {
    std::vector<std::string> ids;
    // Without this check an empty key would yield one empty id instead of none.
    if (key.empty()) return ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = key.find('\0', start);
        // When no separator is left, end is npos and substr takes the rest. Tracing "a\0b": end=1
        // pushes "a" and start becomes 2, then find gives npos, which pushes "b" and returns.
        ids.push_back(key.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return ids;
        start = end + 1;
    }
}

// Fits renderPicturePng to the archive's renderer signature. The picture parameter lives in the
// coroutine frame while the render is awaited.
QCoro::Task<QByteArray> renderArtwork(PicturePtr picture) {
    QCoro::Task<QByteArray> rendering = renderPicturePng(*picture, 0);
    const QByteArray png = co_await rendering;
    co_return png;
}

QCoro::Task<PicturePtr> loadFromCatalogue(QPointer<StateContainer> container, std::string id) {
    // The container is held by QPointer, so a container destroyed before this loader runs is
    // detected here and reported as a StateError.
    if (!container) throw StateError("State container was disposed");
    const std::shared_ptr<CatalogueSource> source = container->read(catalogueSourceProvider);
    QCoro::Task<CataloguePtr> waiting = container->future(catalogueProvider);
    const CataloguePtr catalogue = co_await waiting;
    // A null catalogue and an id the catalogue does not know both end in the same "Source artwork
    // unavailable" error.
    const PictureMeta* meta = catalogue ? catalogue->find(id) : nullptr;
    if (!meta) throw StateError("Source artwork unavailable");
    const PictureMeta record = *meta;
    QCoro::Task<PicturePtr> loading = source->loadPicture(record);
    const PicturePtr picture = co_await loading;
    co_return picture;
}

}  // namespace

const Provider<std::shared_ptr<CompletedArtworkArchive>> completedArtworkProvider(
    "completedArtworkProvider", [](Ref& ref) {
        // Watching storage rebuilds the archive, and disposes the old one, when the open save's
        // storage changes.
        const std::shared_ptr<AppStorage> storage = ref.watch(appStorageProvider);
        QPointer<StateContainer> container(&ref.container());
        // The QPointer lets the test answer false once the container is gone. Otherwise it scans
        // byId linearly, and an id with no record also counts as not finished.
        auto isFinished = [container](const std::string& id) {
            if (!container) return false;
            for (const auto& [key, record] : container->read(progressProvider)->state().byId)
                if (key == id) return record.timesFinished > 0;
            return false;
        };
        auto archive =
            std::make_shared<CompletedArtworkArchive>(storage->sharedBackend(), isFinished, renderArtwork);
        ref.onDispose([archive] { archive->dispose(); });
        return archive;
    });

const AsyncProvider<ArtworkReconciled> completedArtworkReconciliationProvider(
    "completedArtworkReconciliationProvider", [](Ref& ref) -> QCoro::Task<ArtworkReconciled> {
        const std::shared_ptr<CompletedArtworkArchive> archive = ref.watch(completedArtworkProvider);
        // These two are watched only so that a new catalogue source or catalogue reruns the
        // reconciliation.
        ref.watch(catalogueSourceProvider);
        ref.watch(catalogueProvider);
        // Progress is read, not watched, because any progress change would otherwise rerun the
        // reconciliation. The listener below invalidates only when the set of finished ids differs
        // from this key.
        const std::string key = finishedKey(ref.read(progressProvider)->state());
        Ref* self = &ref;
        // A first finish adds an id and changes the key. Finishing an already finished picture
        // again leaves the key equal, so nothing reruns.
        ref.listen(progressProvider, [self, key](const std::shared_ptr<ProgressStore>& store) {
            if (finishedKey(store->state()) != key) self->invalidateSelf();
        });
        QPointer<StateContainer> container(&ref.container());
        // The loader is called per id by the archive and goes through the catalogue on each call.
        const CompletedArtworkArchive::LoadPicture load = [container](const std::string& id) {
            return loadFromCatalogue(container, id);
        };
        const std::vector<std::string> ids = idsOf(key);
        // The ids reach the archive in ascending order.
        QCoro::Task<void> reconciling = archive->reconcile(ids, load);
        co_await reconciling;
        co_return ArtworkReconciled{};
    });

const Provider<std::optional<ArtworkArchiveFailure>> artworkArchiveErrorProvider(
    "artworkArchiveErrorProvider", [](Ref& ref) {
        const std::shared_ptr<CompletedArtworkArchive> archive = ref.watch(completedArtworkProvider);
        // The archive's failureChanged signal invalidates this entry, so watchers see each new
        // failure value.
        ref.invalidateOn(archive.get(), &CompletedArtworkArchive::failureChanged);
        return archive->failure();
    });

}  // namespace tinterra

/*
 * Wires the catalogue into the provider graph. The source provider builds a content source wrapped
 * with the player's creations, both on the open save's storage, and starts a background load
 * followed by a refresh. The catalogue provider loads from that source and is recomputed when the
 * source signals changed. The picture family looks the id up in the catalogue and loads its file
 * through the same source.
 */
#include "catalogue/catalogue_providers.h"

#include "catalogue/cdn_catalogue_source.h"
#include "catalogue/creations_source.h"
#include "state/storage_providers.h"

namespace tinterra {

// The refresh starts only after the first load has finished and the launch has settled; a throw
// from any step skips the steps after it.
QCoro::Task<void> loadThenRefresh(std::shared_ptr<CatalogueSource> source, FirstFrameNotifier& launch) {
    try {
        auto loading = source->loadCatalogue();
        co_await std::move(loading);
        // Asking the content service sets up the network first, which would hold up the
        // Library's first frame.
        auto settled = launch.startupSettled();
        co_await std::move(settled);
        auto refreshing = source->refreshCatalogue();
        co_await std::move(refreshing);
    } catch (...) {
        // Offline or bad content: the catalogue in use stays.
    }
}

const Provider<std::shared_ptr<CreationStore>> creationStoreProvider(
    "creationStoreProvider", [](Ref& ref) -> std::shared_ptr<CreationStore> {
        // Watching the storage means a newly opened save's storage builds a new store.
        const std::shared_ptr<AppStorage> storage = ref.watch(appStorageProvider);
        return std::make_shared<CreationStore>(storage->sharedBackend());
    });

const Provider<std::shared_ptr<CatalogueSource>> catalogueSourceProvider(
    "catalogueSourceProvider", [](Ref& ref) -> std::shared_ptr<CatalogueSource> {
        const std::shared_ptr<AppStorage> storage = ref.watch(appStorageProvider);
        std::shared_ptr<CatalogueSource> source = std::make_shared<CreationsCatalogueSource>(
            CdnCatalogueSource::create(storage->sharedBackend()), ref.watch(creationStoreProvider));
        // The task is started here and its result is not kept; the source is returned without
        // waiting for it.
        loadThenRefresh(source, FirstFrameNotifier::instance());
        return source;
    });

const AsyncProvider<CataloguePtr> catalogueProvider("catalogueProvider",
                                                    [](Ref& ref) -> QCoro::Task<CataloguePtr> {
                                                        const auto source =
                                                            ref.watch(catalogueSourceProvider);
                                                        // Watching the source and listening for changed
                                                        // means that a refresh or a new save reruns this and
                                                        // yields a new catalogue.
                                                        ref.invalidateOn(source.get(),
                                                                         &CatalogueSource::changed);
                                                        auto loading = source->loadCatalogue();
                                                        co_return co_await std::move(loading);
                                                    });

const AsyncProviderFamily<PicturePtr, QString> pictureProvider(
    "pictureProvider", [](Ref& ref, const QString& id) -> QCoro::Task<PicturePtr> {
        const std::string pictureId = id.toStdString();
        const auto source = ref.watch(catalogueSourceProvider);
        // Read, not watched: a refresh must not reload a picture that is being painted.
        auto catalogueLoad = ref.readFuture(catalogueProvider);
        const CataloguePtr catalogue = co_await std::move(catalogueLoad);
        // find also covers the player's own pictures, so their ids load through the same path.
        const PictureMeta* record = catalogue->find(pictureId);
        if (!record) throw StateError("Unknown picture " + pictureId);
        auto loading = source->loadPicture(*record);
        co_return co_await std::move(loading);
    });

}  // namespace tinterra

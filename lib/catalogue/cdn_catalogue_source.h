#pragma once

#include <functional>
#include <memory>
#include <string>

#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_source.h"
#include "catalogue/content_rules.h"
#include "catalogue/fetch_content.h"
#include "platform/single_flight.h"
#include "state/storage_backend.h"

namespace tinterra {

// The source the game uses: the shipped pictures with the content service's batches layered
// over them. Fetched batches are kept in "content/catalogue.json" (with its backup), pictures and
// thumbnails as local copies under "content/". Published batches are immutable: a refresh
// fetches only the batches it has not got and keeps those the service stops listing. The
// listeners hear of a new catalogue only after its file is written.
//
// Always held by a std::shared_ptr: running loads keep the source alive until they end.
class CdnCatalogueSource : public CatalogueSource, public std::enable_shared_from_this<CdnCatalogueSource> {
    Q_OBJECT
public:
    static constexpr const char* catalogueKey = "content/catalogue.json";

    struct Options {
        std::string base;                               // the configured base URL when empty
        std::shared_ptr<AssetCatalogueSource> shipped;  // the pictures beside the program when null
        ContentFetcher fetch;                           // fetchContent with the usual limits when empty
    };

    // Throws ArgumentError "Content base must be an HTTPS origin/path" for an unacceptable base.
    static std::shared_ptr<CdnCatalogueSource> create(std::shared_ptr<StorageBackend> backend,
                                                      Options options = {});

    QCoro::Task<CataloguePtr> loadCatalogue() override;
    QCoro::Task<CataloguePtr> refreshCatalogue() override;
    QCoro::Task<PicturePtr> loadPicture(PictureMeta meta) override;
    QCoro::Task<QByteArray> loadThumbnail(PictureMeta meta, bool colour) override;

    const std::string& base() const { return baseUrl; }
    // Null until the first load ends.
    CataloguePtr catalogue() const { return current; }
    CataloguePtr shippedCatalogue() const { return shippedOnly; }
    const Json& savedManifest() const { return manifestInUse; }
    const content::BatchMap& savedBatches() const { return batchesInUse; }
    bool isShipped(const PictureMeta& meta) const;

private:
    CdnCatalogueSource(std::shared_ptr<StorageBackend> backend, Options options);

    struct Decoded {
        Json manifest;
        content::BatchMap batches;
        CataloguePtr catalogue;
    };
    using Validate = std::function<void(const QByteArray&)>;

    static QCoro::Task<CataloguePtr> firstLoad(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<CataloguePtr> refresh(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<CataloguePtr> fetchNewContent(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<QByteArray> loadAssetNow(std::shared_ptr<CdnCatalogueSource> self, std::string path,
                                                qint64 maxBytes, Validate validate);
    static QCoro::Task<PicturePtr> pictureOf(std::shared_ptr<CdnCatalogueSource> self, PictureMeta meta);
    static QCoro::Task<QByteArray> thumbnailOf(std::shared_ptr<CdnCatalogueSource> self, PictureMeta meta,
                                               bool colour);

    QCoro::Task<QByteArray> loadAsset(std::string path, qint64 maxBytes, Validate validate);
    Decoded decodeSaved(const QByteArray& bytes) const;
    CataloguePtr merge(const Catalogue& fetched) const;
    void accept(Decoded decoded);
    QUrl urlOf(const std::string& path) const;

    std::shared_ptr<StorageBackend> backend;
    std::shared_ptr<AssetCatalogueSource> shipped;
    ContentFetcher fetch;
    std::string baseUrl;
    CataloguePtr current;
    CataloguePtr shippedOnly;
    Json manifestInUse;
    content::BatchMap batchesInUse;
    SingleFlight<CataloguePtr> initialLoad;
    SingleFlight<CataloguePtr> refreshing;
    SingleFlightMap<std::string, QByteArray> inFlight;
};

}  // namespace tinterra

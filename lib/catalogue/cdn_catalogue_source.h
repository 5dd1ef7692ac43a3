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
// A saved catalogue that cannot be read (an error of the disk, not damage) fails the first load
// and is left as it is; the next load or refresh reads it again. Untrusted JSON is parsed and
// decoded on worker threads, within the content limits, and only the validated fields are kept.
//
// Always held by a std::shared_ptr: running loads keep the source alive until they end.
class CdnCatalogueSource : public CatalogueSource, public std::enable_shared_from_this<CdnCatalogueSource> {
    Q_OBJECT
public:
    static constexpr const char* catalogueKey = "content/catalogue.json";

    // Local copies of pictures and thumbnails take at most this much; the least recently used go
    // first (they can be fetched again).
    static constexpr qint64 defaultCacheBudget = 256LL * 1024 * 1024;
    // A copy is not kept when the disk would then have less than this left: the save comes first.
    static constexpr qint64 defaultSaveReserve = 64LL * 1024 * 1024;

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

    // The budget of the local copies and the room kept for the save (tests make them small).
    void setCacheLimits(qint64 budget, qint64 reserve) {
        cacheBudget = budget;
        saveReserve = reserve;
    }

    const std::string& base() const { return baseUrl; }
    // Null until the first load ends.
    CataloguePtr catalogue() const { return current; }
    CataloguePtr shippedCatalogue() const { return shippedOnly; }
    const Json& savedManifest() const { return kept->manifest; }
    const content::BatchMap& savedBatches() const { return kept->batches; }
    bool isShipped(const PictureMeta& meta) const;

private:
    CdnCatalogueSource(std::shared_ptr<StorageBackend> backend, Options options);

    using KeptPtr = std::shared_ptr<const content::KeptContent>;
    struct Decoded {
        KeptPtr kept;
        CataloguePtr catalogue;
        qint64 size = 0;  // bytes of the saved catalogue it came from or goes to
    };
    // A refresh's new state, ready to be written.
    struct Prepared {
        Decoded decoded;
        QByteArray bytes;
    };
    using Validate = std::function<void(const QByteArray&)>;
    // A downloaded file as it is kept, checked on the way (throws as Validate does).
    using Clean = std::function<QByteArray(const QByteArray&)>;

    static QCoro::Task<CataloguePtr> firstLoad(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<CataloguePtr> refresh(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<CataloguePtr> fetchNewContent(std::shared_ptr<CdnCatalogueSource> self);
    static QCoro::Task<QByteArray> loadAssetNow(std::shared_ptr<CdnCatalogueSource> self, std::string path,
                                                qint64 maxBytes, Validate validate, Clean clean);
    static QCoro::Task<PicturePtr> pictureOf(std::shared_ptr<CdnCatalogueSource> self, PictureMeta meta);
    static QCoro::Task<QByteArray> thumbnailOf(std::shared_ptr<CdnCatalogueSource> self, PictureMeta meta,
                                               bool colour);

    // Pure work for a worker thread: everything it reads is immutable and passed in.
    static Decoded decodeSaved(const QByteArray& bytes, const CataloguePtr& shipped);
    static Prepared prepare(const Json& published, const KeptPtr& kept, const content::BatchMap& fetched,
                            const CataloguePtr& shipped);
    static CataloguePtr merge(const Catalogue& shipped, const Catalogue& fetched);

    QCoro::Task<QByteArray> loadAsset(std::string path, qint64 maxBytes, Validate validate, Clean clean = {});
    static QCoro::Task<void> keepLocalCopy(std::shared_ptr<CdnCatalogueSource> self, QString key,
                                           QByteArray bytes);
    void accept(Decoded decoded);
    QUrl urlOf(const std::string& path) const;

    std::shared_ptr<StorageBackend> backend;
    std::shared_ptr<AssetCatalogueSource> shipped;
    ContentFetcher fetch;
    std::string baseUrl;
    CataloguePtr current;
    CataloguePtr shippedOnly;
    KeptPtr kept;
    qint64 keptBytes = 0;
    qint64 cacheBudget = defaultCacheBudget;
    qint64 saveReserve = defaultSaveReserve;
    std::optional<qint64> cachedBytes;  // what the local copies take, once counted
    SingleFlight<CataloguePtr> initialLoad;
    SingleFlight<CataloguePtr> refreshing;
    SingleFlightMap<std::string, QByteArray> inFlight;
};

}  // namespace tinterra

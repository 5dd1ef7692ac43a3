#include "catalogue/cdn_catalogue_source.h"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/content_base.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"
#include "state/file_storage_backend.h"
#include "state/storage_key.h"

namespace tinterra {
namespace {

const QString kCatalogueKey = QString::fromLatin1(CdnCatalogueSource::catalogueKey);

Json emptyManifest() {
    return Json{{"version", 1}, {"batches", Json::array()}};
}

QString localCopyKey(const std::string& path) {
    return QString::fromStdString("content/" + path);
}

}  // namespace

std::shared_ptr<CdnCatalogueSource> CdnCatalogueSource::create(std::shared_ptr<StorageBackend> backend,
                                                               Options options) {
    return std::shared_ptr<CdnCatalogueSource>(
        new CdnCatalogueSource(std::move(backend), std::move(options)));
}

CdnCatalogueSource::CdnCatalogueSource(std::shared_ptr<StorageBackend> storage, Options options)
    : backend(std::move(storage)),
      shipped(options.shipped ? std::move(options.shipped)
                              : std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot())),
      fetch(options.fetch ? std::move(options.fetch) : contentFetcher()),
      baseUrl(content::contentBaseUrl(options.base.empty() ? configuredContentBase() : options.base)),
      manifestInUse(emptyManifest()) {}

QUrl CdnCatalogueSource::urlOf(const std::string& path) const {
    return QUrl(QString::fromStdString(baseUrl + path), QUrl::StrictMode);
}

bool CdnCatalogueSource::isShipped(const PictureMeta& meta) const {
    if (!shippedOnly) return false;
    const PictureMeta* record = shippedOnly->find(meta.id);
    return record && record->batchId == meta.batchId;
}

CataloguePtr CdnCatalogueSource::merge(const Catalogue& fetched) const {
    std::map<std::string, PictureMeta> byId;
    for (const PictureMeta& record : shippedOnly->pictures()) byId.insert_or_assign(record.id, record);
    for (const PictureMeta& record : fetched.pictures()) byId.insert_or_assign(record.id, record);
    std::set<std::string, std::greater<>> batchIds(shippedOnly->batches().begin(),
                                                   shippedOnly->batches().end());
    batchIds.insert(fetched.batches().begin(), fetched.batches().end());
    std::vector<PictureMeta> records;
    for (auto& [id, record] : byId) records.push_back(std::move(record));
    std::stable_sort(records.begin(), records.end(), [](const PictureMeta& a, const PictureMeta& b) {
        return a.batchId != b.batchId ? a.batchId > b.batchId : a.id < b.id;
    });
    return std::make_shared<const Catalogue>(std::vector<std::string>(batchIds.begin(), batchIds.end()),
                                             std::move(records));
}

CdnCatalogueSource::Decoded CdnCatalogueSource::decodeSaved(const QByteArray& bytes) const {
    content::SavedContent saved = content::parseSavedContent(bytes);
    const Catalogue fetched = content::decodeContent(saved.manifest, saved.batches);
    CataloguePtr merged = merge(fetched);
    return Decoded{std::move(saved.manifest), std::move(saved.batches), std::move(merged)};
}

void CdnCatalogueSource::accept(Decoded decoded) {
    manifestInUse = std::move(decoded.manifest);
    batchesInUse = std::move(decoded.batches);
    current = std::move(decoded.catalogue);
}

QCoro::Task<CataloguePtr> CdnCatalogueSource::loadCatalogue() {
    if (current) {
        co_return CataloguePtr(current);
    }
    auto self = shared_from_this();
    std::function<QCoro::Task<CataloguePtr>()> operation = [self] { return firstLoad(self); };
    auto running = initialLoad.run(std::move(operation));
    co_return co_await std::move(running);
}

// Every co_return below hands over a fresh value (README, Coroutines).
QCoro::Task<CataloguePtr> CdnCatalogueSource::firstLoad(std::shared_ptr<CdnCatalogueSource> self) {
    // The shipped pictures and the saved catalogue are read at the same time.
    auto shippedLoad = self->shipped->loadCatalogue();
    auto savedRead = self->backend->read(kCatalogueKey);
    self->shippedOnly = co_await std::move(shippedLoad);

    // A saved catalogue that cannot be read or decoded falls back to its backup, then to the
    // shipped pictures alone: the game always starts.
    std::optional<QByteArray> saved;
    bool readable = true;
    try {
        saved = co_await std::move(savedRead);
    } catch (...) {
        readable = false;
    }
    if (readable && !saved) {
        self->current = self->shippedOnly;
        co_return CataloguePtr(self->current);
    }
    if (readable) {
        try {
            self->accept(self->decodeSaved(*saved));
            co_return CataloguePtr(self->current);
        } catch (...) {
        }
    }
    if (auto files = std::dynamic_pointer_cast<FileStorageBackend>(self->backend)) {
        std::optional<QByteArray> backup;
        try {
            auto reading = files->readBackup(kCatalogueKey);
            backup = co_await std::move(reading);
        } catch (...) {
        }
        std::optional<Decoded> restored;
        if (backup) {
            try {
                restored = self->decodeSaved(*backup);
            } catch (...) {
            }
        }
        if (restored) {
            try {
                auto moving = files->preserveCorruptPrimary(kCatalogueKey);
                co_await std::move(moving);
            } catch (...) {
            }
            try {
                auto writing = files->write(kCatalogueKey, *backup);
                co_await std::move(writing);
            } catch (...) {
            }
            self->accept(std::move(*restored));
            co_return CataloguePtr(self->current);
        }
    }
    self->current = self->shippedOnly;
    co_return CataloguePtr(self->current);
}

QCoro::Task<CataloguePtr> CdnCatalogueSource::refreshCatalogue() {
    auto self = shared_from_this();
    std::function<QCoro::Task<CataloguePtr>()> operation = [self] { return refresh(self); };
    auto running = refreshing.run(std::move(operation));
    co_return co_await std::move(running);
}

QCoro::Task<CataloguePtr> CdnCatalogueSource::refresh(std::shared_ptr<CdnCatalogueSource> self) {
    auto firstLoadDone = self->loadCatalogue();
    co_await std::move(firstLoadDone);
    std::exception_ptr failure;
    CataloguePtr result;
    try {
        auto fetching = fetchNewContent(self);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    emit self->changed();
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

// Fetches the manifest and the batches not yet held, checks everything, writes the saved
// catalogue and only then makes it the one in use. Any failure leaves everything as it was.
QCoro::Task<CataloguePtr> CdnCatalogueSource::fetchNewContent(std::shared_ptr<CdnCatalogueSource> self) {
    auto manifestFetch = self->fetch(self->urlOf(content::kManifestPath), content::kManifestLimit);
    const QByteArray manifestBytes = co_await std::move(manifestFetch);
    const Json published = content::parseJsonObject(manifestBytes, "Unsupported content manifest");
    const std::vector<content::ManifestEntry> entries = content::checkManifest(published);

    std::map<std::string, content::ManifestEntry> known;
    for (content::ManifestEntry& entry : content::checkManifest(self->manifestInUse)) {
        known.emplace(entry.id, std::move(entry));
    }
    content::BatchMap batches = self->batchesInUse;
    for (const content::ManifestEntry& entry : entries) {
        if (const auto saved = known.find(entry.id); saved != known.end()) {
            content::checkBatchUnchanged(saved->second, entry);
        }
        if (batches.contains(entry.id)) continue;
        const std::string path = content::batchPath(entry.id);
        validateStorageKey(QString::fromStdString(path));
        auto batchFetch = self->fetch(self->urlOf(path), content::kBatchLimit);
        const QByteArray batchBytes = co_await std::move(batchFetch);
        batches.insert_or_assign(entry.id, content::parseJsonObject(batchBytes, "Incomplete content batch"));
    }
    const Catalogue publishedOnly = content::decodeContent(published, batches);

    Json combined = published;
    std::set<std::string> listed;
    for (const content::ManifestEntry& entry : entries) listed.insert(entry.id);
    for (const Json& entry : self->manifestInUse["batches"]) {
        if (!listed.contains(entry["id"].get<std::string>())) combined["batches"].push_back(entry);
    }
    const Catalogue everything = content::decodeContent(combined, batches);
    CataloguePtr merged = self->merge(everything.pictures().empty() ? publishedOnly : everything);

    auto writing = self->backend->write(kCatalogueKey, content::encodeSavedContent(combined, batches));
    co_await std::move(writing);
    self->manifestInUse = std::move(combined);
    self->batchesInUse = std::move(batches);
    self->current = merged;
    co_return merged;
}

QCoro::Task<QByteArray> CdnCatalogueSource::loadAsset(std::string path, qint64 maxBytes, Validate validate) {
    auto self = shared_from_this();
    std::function<QCoro::Task<QByteArray>()> operation = [self, path, maxBytes, validate] {
        return loadAssetNow(self, path, maxBytes, validate);
    };
    auto running = inFlight.run(path, std::move(operation));
    co_return co_await std::move(running);
}

QCoro::Task<QByteArray> CdnCatalogueSource::loadAssetNow(std::shared_ptr<CdnCatalogueSource> self,
                                                         std::string path, qint64 maxBytes,
                                                         Validate validate) {
    const QString key = localCopyKey(path);
    std::optional<QByteArray> copy;
    try {
        auto reading = self->backend->read(key);
        copy = co_await std::move(reading);
    } catch (...) {
        copy.reset();  // an unreadable copy is fetched again
    }
    if (copy) {
        bool usable = true;
        try {
            validate(*copy);
        } catch (...) {
            usable = false;
        }
        if (usable) co_return *copy;
    }
    validateStorageKey(QString::fromStdString(path));
    auto fetching = self->fetch(self->urlOf(path), maxBytes);
    const QByteArray bytes = co_await std::move(fetching);
    validate(bytes);
    auto writing = self->backend->write(key, bytes);
    co_await std::move(writing);
    co_return bytes;
}

QCoro::Task<PicturePtr> CdnCatalogueSource::loadPicture(PictureMeta meta) {
    return pictureOf(shared_from_this(), std::move(meta));
}

QCoro::Task<PicturePtr> CdnCatalogueSource::pictureOf(std::shared_ptr<CdnCatalogueSource> self,
                                                      PictureMeta meta) {
    auto firstLoadDone = self->loadCatalogue();
    co_await std::move(firstLoadDone);
    if (self->isShipped(meta)) {
        auto reading = self->shipped->loadPicture(meta);
        co_return co_await std::move(reading);
    }
    const std::string path = content::assetPath(meta, content::kPictureFile);
    // The check parses the picture; keep that result rather than parsing twice.
    auto parsed = std::make_shared<PicturePtr>();
    Validate check = [meta, parsed](const QByteArray& b) {
        *parsed = std::make_shared<const pixfmt::PixPicture>(content::parseContentPicture(b, meta));
    };
    auto loading = self->loadAsset(path, content::kPictureLimit, std::move(check));
    const QByteArray bytes = co_await std::move(loading);
    if (*parsed) co_return PicturePtr(*parsed);
    co_return std::make_shared<const pixfmt::PixPicture>(content::parseContentPicture(bytes, meta));
}

QCoro::Task<QByteArray> CdnCatalogueSource::loadThumbnail(PictureMeta meta, bool colour) {
    return thumbnailOf(shared_from_this(), std::move(meta), colour);
}

QCoro::Task<QByteArray> CdnCatalogueSource::thumbnailOf(std::shared_ptr<CdnCatalogueSource> self,
                                                        PictureMeta meta, bool colour) {
    auto firstLoadDone = self->loadCatalogue();
    co_await std::move(firstLoadDone);
    if (self->isShipped(meta)) {
        auto reading = self->shipped->loadThumbnail(meta, colour);
        co_return co_await std::move(reading);
    }
    const std::string path =
        content::assetPath(meta, colour ? content::kColourThumbnailFile : content::kPlainThumbnailFile);
    auto loading = self->loadAsset(path, content::kThumbnailLimit, &content::checkThumbnail);
    co_return co_await std::move(loading);
}

}  // namespace tinterra

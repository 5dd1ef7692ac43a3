/*
 * Serves the game's catalogue as the shipped pictures with the content service's batches layered
 * over them, and serves the pictures and thumbnails behind it. The first load reads the shipped
 * catalogue and the saved file together, decodes the file on a worker pool, and falls back to the
 * file backend's backup, then to the shipped pictures alone. A refresh fetches the manifest and
 * only the batches not yet kept, checks every limit, and builds the next state on a worker. It
 * writes the file and only then swaps current, kept and keptBytes through accept. Asset loads
 * share one fetch per path, reuse a local copy that still passes its check, and keep new copies
 * within a disk budget.
 */
#include "catalogue/cdn_catalogue_source.h"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/content_base.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"
#include "platform/on_worker.h"
#include "state/file_storage_backend.h"
#include "state/storage_key.h"

namespace tinterra {
namespace {

// The one key for the saved catalogue: firstLoad reads it, restores it from the backup, and moves
// a damaged copy aside under it, and fetchNewContent writes it.
const QString kCatalogueKey = QString::fromLatin1(CdnCatalogueSource::catalogueKey);

QString localCopyKey(const std::string& path) {
    return QString::fromStdString("content/" + path);
}

// Parsing, checking and decoding content can take long for large files; it runs on threads of
// its own so that the interface keeps moving.
template <typename T>
QCoro::Task<T> onContentWorker(std::function<T()> work) {
    // A function-local static in a template, so each result type T (bool, Json, Decoded, Prepared,
    // QByteArray, PicturePtr) gets its own pool of two threads, made on first use and never reset
    // here.
    static QThreadPool* const pool = newLastingPool(2);
    return onWorker(pool, std::move(work));
}

}  // namespace

// The constructor is private, so std::make_shared cannot reach it and `new` is wrapped directly.
// Every coroutine below calls shared_from_this, which needs the object to be owned by a shared_ptr
// first.
std::shared_ptr<CdnCatalogueSource> CdnCatalogueSource::create(std::shared_ptr<StorageBackend> backend,
                                                               Options options) {
    return std::shared_ptr<CdnCatalogueSource>(
        new CdnCatalogueSource(std::move(backend), std::move(options)));
}

// Empty options fall back one by one: a null shipped source, an empty fetcher and an empty base
// each get the default. contentBaseUrl throws for an unacceptable base, so construction fails.
// kept starts as an empty KeptContent so that savedManifest and savedBatches are usable before any
// load.
CdnCatalogueSource::CdnCatalogueSource(std::shared_ptr<StorageBackend> storage, Options options)
    : backend(std::move(storage)),
      shipped(options.shipped ? std::move(options.shipped)
                              : std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot())),
      fetch(options.fetch ? std::move(options.fetch) : contentFetcher()),
      baseUrl(content::contentBaseUrl(options.base.empty() ? configuredContentBase() : options.base)),
      kept(std::make_shared<const content::KeptContent>()) {}

// baseUrl always ends in '/' (contentBaseUrl adds it), so a relative path such as
// "batches/b1/batch.json" is appended as it is.
QUrl CdnCatalogueSource::urlOf(const std::string& path) const {
    return QUrl(QString::fromStdString(baseUrl + path), QUrl::StrictMode);
}

// Returns false until the first load has set shippedOnly. A picture is served from the shipped
// source only when the shipped catalogue holds its id in the same batch. A fetched record that
// reuses a shipped id under another batch goes to the service.
bool CdnCatalogueSource::isShipped(const PictureMeta& meta) const {
    if (!shippedOnly) return false;
    const PictureMeta* record = shippedOnly->find(meta.id);
    return record && record->batchId == meta.batchId;
}

// Fetched records override shipped ones with the same id, because the second insert_or_assign
// wins. Example: shipped {a@b1, b@b1} and fetched {a@b2} give a@b2 and b@b1, ordered by batch
// descending then id ascending: a@b2, b@b1. Batch ids are unioned and kept in descending order.
// The ids check throws first when a fetched id matches a shipped one only when case is ignored.
CataloguePtr CdnCatalogueSource::merge(const Catalogue& shippedPictures, const Catalogue& fetched) {
    content::checkIdsAgainstShipped(fetched, shippedPictures);
    std::map<std::string, PictureMeta> byId;
    for (const PictureMeta& record : shippedPictures.pictures()) byId.insert_or_assign(record.id, record);
    for (const PictureMeta& record : fetched.pictures()) byId.insert_or_assign(record.id, record);
    std::set<std::string, std::greater<>> batchIds(shippedPictures.batches().begin(),
                                                   shippedPictures.batches().end());
    batchIds.insert(fetched.batches().begin(), fetched.batches().end());
    std::vector<PictureMeta> records;
    for (auto& [id, record] : byId) records.push_back(std::move(record));
    std::stable_sort(records.begin(), records.end(), [](const PictureMeta& a, const PictureMeta& b) {
        return a.batchId != b.batchId ? a.batchId > b.batchId : a.id < b.id;
    });
    return std::make_shared<const Catalogue>(std::vector<std::string>(batchIds.begin(), batchIds.end()),
                                             std::move(records));
}

// Runs on a worker. Parsing checks the file's shape, and decoding applies every content rule.
// Re-keeping from the decoded records keeps only the validated fields. The file's byte size
// becomes keptBytes, the starting total for a refresh's size limit.
CdnCatalogueSource::Decoded CdnCatalogueSource::decodeSaved(const QByteArray& bytes,
                                                            const CataloguePtr& shippedPictures) {
    const content::KeptContent saved = content::parseSavedContent(bytes);
    const Catalogue fetched = content::decodeContent(saved.manifest, saved.batches);
    auto keptContent =
        std::make_shared<const content::KeptContent>(content::keepDecoded(saved.manifest, fetched));
    return Decoded{std::move(keptContent), merge(*shippedPictures, fetched), bytes.size()};
}

// The three fields change together and only on the calling thread after an await, so readers never
// see a catalogue from one state and kept content from another.
void CdnCatalogueSource::accept(Decoded decoded) {
    kept = std::move(decoded.kept);
    current = std::move(decoded.catalogue);
    keptBytes = decoded.size;
}

// Once a catalogue is in use it is returned at once. Otherwise every concurrent caller awaits the
// same firstLoad through initialLoad. If that load throws, current stays null and the next call
// runs it again.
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
    // Both tasks are started before either is awaited. shippedOnly is set before the saved read is
    // awaited, so isShipped works even when that read then throws.
    auto savedRead = self->backend->read(kCatalogueKey);
    self->shippedOnly = co_await std::move(shippedLoad);
    const CataloguePtr shippedPictures = self->shippedOnly;

    // A file that cannot be read is not a damaged one: the error ends the load and the file stays
    // as it is. Falling back here would let the next refresh write over batches that the service
    // no longer lists.
    const std::optional<QByteArray> saved = co_await std::move(savedRead);
    // No saved file exists yet: the shipped pictures alone are the catalogue, and kept stays
    // empty.
    if (!saved) {
        self->current = self->shippedOnly;
        co_return CataloguePtr(self->current);
    }

    // A saved catalogue that does not decode falls back to its backup, then to the shipped
    // pictures alone: the game always starts.
    std::optional<Decoded> decoded;
    // Any exception from parsing or decoding is swallowed on purpose; an empty `decoded` selects
    // the backup path.
    try {
        std::function<Decoded()> work = [bytes = *saved, shippedPictures] {
            return decodeSaved(bytes, shippedPictures);
        };
        auto decoding = onContentWorker(std::move(work));
        decoded = co_await std::move(decoding);
    } catch (...) {
    }
    if (decoded) {
        self->accept(std::move(*decoded));
        co_return CataloguePtr(self->current);
    }
    // Only the file backend has a backup; on any other backend a damaged file falls straight to
    // the shipped pictures.
    if (auto files = std::dynamic_pointer_cast<FileStorageBackend>(self->backend)) {
        auto reading = files->readBackup(kCatalogueKey);
        const std::optional<QByteArray> backup = co_await std::move(reading);
        std::optional<Decoded> restored;
        if (backup) {
            try {
                std::function<Decoded()> work = [bytes = *backup, shippedPictures] {
                    return decodeSaved(bytes, shippedPictures);
                };
                auto decoding = onContentWorker(std::move(work));
                restored = co_await std::move(decoding);
            } catch (...) {
            }
        }
        // When the backup decodes, the damaged primary is moved aside and the backup bytes are
        // written in its place. Each step's error is ignored, and the restored catalogue is used
        // even if both fail.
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
    // Neither the file nor its backup decoded. kept and keptBytes keep their previous values,
    // empty and zero on a first load, and the damaged file stays until a refresh writes over the
    // key.
    self->current = self->shippedOnly;
    co_return CataloguePtr(self->current);
}

// Concurrent refreshes share one run through `refreshing`, so one manifest fetch and one write
// serve them all.
QCoro::Task<CataloguePtr> CdnCatalogueSource::refreshCatalogue() {
    auto self = shared_from_this();
    std::function<QCoro::Task<CataloguePtr>()> operation = [self] { return refresh(self); };
    auto running = refreshing.run(std::move(operation));
    co_return co_await std::move(running);
}

// The first load must end before refreshing, because kept, keptBytes and shippedOnly come from it.
// If it throws, the refresh throws before fetching and without emitting. After that, `changed` is
// emitted on success and on failure alike, and the failure is rethrown afterwards.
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

// Decodes the published manifest with every batch, kept and new (which validates the new ones),
// then the combined manifest, merges it with the shipped pictures and encodes the new kept
// catalogue. Throws the first rule that the content breaks.
CdnCatalogueSource::Prepared CdnCatalogueSource::prepare(const Json& published, const KeptPtr& keptContent,
                                                         const content::BatchMap& fetched,
                                                         const CataloguePtr& shippedPictures) {
    // Fetched batches are laid over the kept ones, so the published manifest can be decoded
    // against a complete map. Decoding it validates each new batch.
    content::BatchMap batches = keptContent->batches;
    for (const auto& [id, batch] : fetched) batches.insert_or_assign(id, batch);
    const Catalogue publishedOnly = content::decodeContent(published, batches);

    // The combined manifest lists the published entries in their order, then the kept entries the
    // service no longer lists. Example: published [b3, b2] and kept [b2, b1] give [b3, b2, b1].
    std::vector<content::ManifestEntry> entries = content::checkManifest(published);
    std::set<std::string> listed;
    for (const content::ManifestEntry& entry : entries) listed.insert(entry.id);
    for (content::ManifestEntry& entry : content::checkManifest(keptContent->manifest)) {
        if (!listed.contains(entry.id)) entries.push_back(std::move(entry));
    }
    const Json combined = content::manifestJson(entries);
    const Catalogue everything = content::decodeContent(combined, batches);
    CataloguePtr merged = merge(*shippedPictures, everything.pictures().empty() ? publishedOnly : everything);

    // Encoding throws when the new file would pass kSavedContentLimit, so an oversized state is
    // never written. Its byte count becomes the next keptBytes.
    auto next = std::make_shared<const content::KeptContent>(content::keepDecoded(combined, everything));
    QByteArray bytes = content::encodeSavedContent(*next);
    const qint64 size = bytes.size();
    return Prepared{Decoded{std::move(next), std::move(merged), size}, std::move(bytes)};
}

// Fetches the manifest and the batches not yet held, checks everything, writes the saved
// catalogue and only then makes it the one in use. Any failure leaves everything as it was.
QCoro::Task<CataloguePtr> CdnCatalogueSource::fetchNewContent(std::shared_ptr<CdnCatalogueSource> self) {
    // The manifest is size-limited by the fetcher and checked on a worker, so a bad one throws
    // before anything else is fetched. It is checked once more here to get its entries on this
    // thread.
    auto manifestFetch = self->fetch(self->urlOf(content::kManifestPath), content::kManifestLimit);
    const QByteArray manifestBytes = co_await std::move(manifestFetch);
    std::function<Json()> parseManifest = [manifestBytes] {
        Json manifest = content::parseJsonObject(manifestBytes, "Unsupported content manifest");
        content::checkManifest(manifest);
        return manifest;
    };
    auto parsing = onContentWorker(std::move(parseManifest));
    const Json published = co_await std::move(parsing);
    const std::vector<content::ManifestEntry> entries = content::checkManifest(published);

    // One snapshot of the kept content serves the whole refresh across its awaits.
    const KeptPtr keptContent = self->kept;
    std::map<std::string, content::ManifestEntry> known;
    for (content::ManifestEntry& entry : content::checkManifest(keptContent->manifest)) {
        known.emplace(entry.id, std::move(entry));
    }
    // What the catalogue would keep is known before any batch is fetched: refuse a manifest that
    // would grow it past its limits before fetching anything.
    std::vector<content::ManifestEntry> combined = entries;
    std::set<std::string> listed;
    for (const content::ManifestEntry& entry : entries) listed.insert(entry.id);
    // `known` is a std::map, so kept-only entries are appended in ascending id order.
    for (const auto& [id, entry] : known) {
        if (!listed.contains(id)) combined.push_back(entry);
    }
    content::checkKeptLimits(combined);

    // The bytes of the kept catalogue, and of every batch fetched on top of it, stay within the
    // limit of the file they end up in.
    qint64 heldBytes = self->keptBytes;
    content::BatchMap fetched;
    // A kept batch is compared with its published entry and is never fetched again; a changed sha
    // or count throws. Each new batch adds its size to the running total before parsing. Example:
    // 900 kept bytes and a 200-byte batch give 1100, which is compared with kSavedContentLimit.
    for (const content::ManifestEntry& entry : entries) {
        if (const auto saved = known.find(entry.id); saved != known.end()) {
            content::checkBatchUnchanged(saved->second, entry);
        }
        if (keptContent->batches.contains(entry.id)) continue;
        const std::string path = content::batchPath(entry.id);
        validateStorageKey(QString::fromStdString(path));
        auto batchFetch = self->fetch(self->urlOf(path), content::kBatchLimit);
        const QByteArray batchBytes = co_await std::move(batchFetch);
        heldBytes += batchBytes.size();
        if (heldBytes > content::kSavedContentLimit) throw FormatError("Content catalogue is too large");
        std::function<Json()> parseBatch = [batchBytes] {
            return content::parseJsonObject(batchBytes, "Incomplete content batch");
        };
        auto parsingBatch = onContentWorker(std::move(parseBatch));
        Json batch = co_await std::move(parsingBatch);
        fetched.insert_or_assign(entry.id, std::move(batch));
    }

    const CataloguePtr shippedPictures = self->shippedOnly;
    // The fetched batches go into one immutable shared map, so the worker lambda copies a pointer
    // and not every batch.
    auto fetchedBatches = std::make_shared<const content::BatchMap>(std::move(fetched));
    std::function<Prepared()> work = [published, keptContent, fetchedBatches, shippedPictures] {
        return prepare(published, keptContent, *fetchedBatches, shippedPictures);
    };
    auto preparing = onContentWorker(std::move(work));
    Prepared next = co_await std::move(preparing);

    // If the write throws, accept is skipped and the previous catalogue and kept content stay in
    // use.
    auto writing = self->backend->write(kCatalogueKey, next.bytes);
    co_await std::move(writing);
    self->accept(std::move(next.decoded));
    co_return CataloguePtr(self->current);
}

QCoro::Task<QByteArray> CdnCatalogueSource::loadAsset(std::string path, qint64 maxBytes, Validate validate,
                                                      Clean clean) {
    auto self = shared_from_this();
    std::function<QCoro::Task<QByteArray>()> operation = [self, path, maxBytes, validate, clean] {
        return loadAssetNow(self, path, maxBytes, validate, clean);
    };
    // Loads of the same path share one run, so only the first caller's validate and clean run.
    // pictureOf relies on this.
    auto running = inFlight.run(path, std::move(operation));
    co_return co_await std::move(running);
}

// Order: read the local copy, check it on a worker, mark it used, return it. An unreadable or
// failing copy is fetched again and overwritten. markUsed is not guarded, so its failure fails the
// load.
QCoro::Task<QByteArray> CdnCatalogueSource::loadAssetNow(std::shared_ptr<CdnCatalogueSource> self,
                                                         std::string path, qint64 maxBytes, Validate validate,
                                                         Clean clean) {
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
            auto checking = onContentWorker<bool>([validate, checked = *copy] {
                validate(checked);
                return true;
            });
            co_await std::move(checking);
        } catch (...) {
            usable = false;
        }
        if (usable) {
            auto marking = self->backend->markUsed(key);
            co_await std::move(marking);
            co_return *copy;
        }
    }
    // The path is checked as a storage key before any request is made.
    validateStorageKey(QString::fromStdString(path));
    auto fetching = self->fetch(self->urlOf(path), maxBytes);
    const QByteArray fetched = co_await std::move(fetching);
    // What is kept is what the check passed, or its clean copy.
    auto checking = onContentWorker<QByteArray>([validate, clean, fetched] {
        if (clean) return clean(fetched);
        validate(fetched);
        return fetched;
    });
    const QByteArray bytes = co_await std::move(checking);
    auto keeping = keepLocalCopy(self, key, bytes);
    co_await std::move(keeping);
    co_return bytes;
}

// The copy is kept within the cache's budget, and only while the disk keeps room for the save.
QCoro::Task<void> CdnCatalogueSource::keepLocalCopy(std::shared_ptr<CdnCatalogueSource> self, QString key,
                                                    QByteArray bytes) {
    // Example: 100 MiB free, a 40 MiB file and a 64 MiB reserve leave 60, less than 64, so the
    // file is served but not kept. cachedBytes is unknown until the first trim, so the first kept
    // copy always trims. The total trimFolder returns becomes the count. Later copies add their
    // size and trim only once the count passes the budget.
    auto measuring = self->backend->freeSpace();
    const qint64 free = co_await std::move(measuring);
    if (free - bytes.size() < self->saveReserve) co_return;  // served without a copy
    auto writing = self->backend->write(key, bytes);
    co_await std::move(writing);
    if (self->cachedBytes) *self->cachedBytes += bytes.size();
    if (!self->cachedBytes || *self->cachedBytes > self->cacheBudget) {
        auto trimming = self->backend->trimFolder(QStringLiteral("content/batches"), self->cacheBudget);
        self->cachedBytes = co_await std::move(trimming);
    }
}

// Hands the work to a static coroutine that holds a shared_ptr, so the source outlives the await.
QCoro::Task<PicturePtr> CdnCatalogueSource::loadPicture(PictureMeta meta) {
    return pictureOf(shared_from_this(), std::move(meta));
}

QCoro::Task<PicturePtr> CdnCatalogueSource::pictureOf(std::shared_ptr<CdnCatalogueSource> self,
                                                      PictureMeta meta) {
    // Waiting for the first load lets isShipped see shippedOnly.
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
    // The stored picture is null only when another concurrent load of the path ran its own check.
    if (*parsed) co_return PicturePtr(*parsed);
    // Another load of the same file ran the check: the picture is parsed here, off the UI thread.
    auto parsing = onContentWorker<PicturePtr>([bytes, meta] {
        return std::make_shared<const pixfmt::PixPicture>(content::parseContentPicture(bytes, meta));
    });
    co_return co_await std::move(parsing);
}

QCoro::Task<QByteArray> CdnCatalogueSource::loadThumbnail(PictureMeta meta, bool colour) {
    return thumbnailOf(shared_from_this(), std::move(meta), colour);
}

// A shipped picture's thumbnail comes from the shipped source. Any other thumbnail is fetched as
// the colour or plain file, checked, and re-encoded by cleanThumbnail before it is kept.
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
    auto loading =
        self->loadAsset(path, content::kThumbnailLimit, &content::checkThumbnail, &content::cleanThumbnail);
    co_return co_await std::move(loading);
}

}  // namespace tinterra

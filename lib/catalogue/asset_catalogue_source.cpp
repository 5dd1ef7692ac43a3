/*
 * Reads the shipped catalogue, pictures and thumbnails from files under a root folder; each reader
 * takes the root, so the same functions serve the blocking reads and the worker-thread loads. The
 * catalogue read parses manifest.json for batch ids, then each batch file for its picture records.
 * A one-slot read-ahead lets start-up begin the catalogue read early, and the first loadCatalogue
 * of the same root takes that work's result; loads after it read the files again.
 */
#include "catalogue/asset_catalogue_source.h"

#include <QFile>
#include <algorithm>
#include <optional>

#include "catalogue/content_rules.h"
#include "pixfmt/parser.h"
#include "platform/assets_folder.h"
#include "platform/errors.h"
#include "platform/on_worker.h"

namespace tinterra {
namespace {

// Parses without exceptions (the false argument) and turns both a parse failure and a non-object
// top level into FormatError naming the path.
Json parseAssetJson(const QByteArray& bytes, const std::string& path) {
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw FormatError("Unreadable shipped asset " + path);
    return json;
}

// A missing key and a key holding something other than a list both throw TypeError.
const Json& listMember(const Json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        throw TypeError("Shipped asset " + path + " needs a list \"" + key + "\"");
    }
    return *found;
}

// Any file that cannot be opened, whatever the cause, is reported as a missing asset.
QByteArray readAsset(const QString& root, const std::string& path) {
    QFile file(root + '/' + QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw FormatError("Missing shipped asset " + path);
    return file.readAll();
}

CataloguePtr readCatalogueAt(const QString& root) {
    const Json manifest = parseAssetJson(readAsset(root, content::kManifestPath), content::kManifestPath);
    std::vector<std::string> ids;
    for (const Json& entry : listMember(manifest, "batches", content::kManifestPath)) {
        // Non-object entries get end(), so the single check below rejects them along with entries
        // that lack a text id.
        const auto id = entry.is_object() ? entry.find("id") : entry.end();
        if (!entry.is_object() || id == entry.end() || !id->is_string()) {
            throw TypeError("Shipped manifest entries need a text \"id\"");
        }
        // Ids are checked before they are used to build a batch file path.
        if (!content::safeContentId(id->get<std::string>())) throw FormatError("Unsafe picture id");
        ids.push_back(id->get<std::string>());
    }
    // Descending text order, so "b2" comes before "b1"; the Catalogue constructor expects batch
    // ids newest first, which holds when ids sort by age.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    std::vector<PictureMeta> records;
    // Records keep batch order and then file order within each batch; one unreadable batch fails
    // the whole read.
    for (const std::string& id : ids) {
        const std::string path = content::batchPath(id);
        const Json batch = parseAssetJson(readAsset(root, path), path);
        for (const Json& record : listMember(batch, "pictures", path)) {
            records.push_back(PictureMeta::fromJson(id, record));
        }
    }
    return std::make_shared<const Catalogue>(std::move(ids), std::move(records));
}

// The pending read-ahead together with the folder it reads, so that a load of another folder
// ignores it.
struct CatalogueReadAhead {
    QString root;
    HandedWork<CataloguePtr> reading;
};

// Taken by the first load of its folder: a later load reads again, as the files may have changed.
std::optional<CatalogueReadAhead>& catalogueReadAhead() {
    static std::optional<CatalogueReadAhead> ahead;
    return ahead;
}

// Hands the work over only for a matching root and empties the slot, so a second load of that root
// reads the files itself.
std::optional<HandedWork<CataloguePtr>> takeReadAhead(const QString& root) {
    std::optional<CatalogueReadAhead>& ahead = catalogueReadAhead();
    if (!ahead || ahead->root != root) return std::nullopt;
    HandedWork<CataloguePtr> reading = std::move(ahead->reading);
    ahead.reset();
    return reading;
}

PicturePtr readPictureAt(const QString& root, const PictureMeta& meta) {
    const QByteArray bytes = readAsset(root, content::assetPath(meta, content::kPictureFile));
    content::requirePictureUtf8(bytes);
    return std::make_shared<const pixfmt::PixPicture>(pixfmt::parsePix(bytes.toStdString()));
}

QByteArray readThumbnailAt(const QString& root, const PictureMeta& meta, bool colour) {
    return readAsset(root, content::assetPath(
                               meta, colour ? content::kColourThumbnailFile : content::kPlainThumbnailFile));
}

}  // namespace

AssetCatalogueSource::AssetCatalogueSource(QString root) : rootPath(std::move(root)) {}

QString AssetCatalogueSource::defaultRoot() {
    return gameAssetsFolder() + QStringLiteral("/mock-cdn");
}

// Assigning the slot replaces any read-ahead that has not yet been taken.
std::function<void()> AssetCatalogueSource::readCatalogueAhead(const QString& root) {
    HandedWork<CataloguePtr> reading([root] { return readCatalogueAt(root); });
    // The job is taken out before the work is stored, so the caller can run it on any thread while
    // the load awaits its result.
    std::function<void()> job = reading.takeJob();
    catalogueReadAhead() = CatalogueReadAhead{root, std::move(reading)};
    return job;
}

CataloguePtr AssetCatalogueSource::readCatalogue() const {
    return readCatalogueAt(rootPath);
}

PicturePtr AssetCatalogueSource::readPicture(const PictureMeta& meta) const {
    return readPictureAt(rootPath, meta);
}

QByteArray AssetCatalogueSource::readThumbnail(const PictureMeta& meta, bool colour) const {
    return readThumbnailAt(rootPath, meta, colour);
}

// Files are read and parsed on a worker thread, so that the screens keep drawing meanwhile. The
// work gets the folder rather than the source, which may be gone by the time it runs.

QCoro::Task<CataloguePtr> AssetCatalogueSource::loadCatalogue() {
    // Only the first load of this root after a read-ahead finds a value here.
    if (std::optional<HandedWork<CataloguePtr>> ahead = takeReadAhead(rootPath)) {
        // A read-ahead whose work was dropped unrun has no result: the folder is read below.
        auto reading = ahead->result();
        const std::optional<CataloguePtr> catalogue = co_await std::move(reading);
        if (catalogue) co_return CataloguePtr(*catalogue);
    }
    std::function<CataloguePtr()> work = [root = rootPath] { return readCatalogueAt(root); };
    CataloguePtr catalogue = co_await onWorker(QThreadPool::globalInstance(), std::move(work));
    co_return catalogue;
}

// The meta is taken by value, so the copy captured for the worker outlives the caller's record.
QCoro::Task<PicturePtr> AssetCatalogueSource::loadPicture(PictureMeta meta) {
    std::function<PicturePtr()> work = [root = rootPath, meta] { return readPictureAt(root, meta); };
    PicturePtr picture = co_await onWorker(QThreadPool::globalInstance(), std::move(work));
    co_return picture;
}

QCoro::Task<QByteArray> AssetCatalogueSource::loadThumbnail(PictureMeta meta, bool colour) {
    std::function<QByteArray()> work = [root = rootPath, meta, colour] {
        return readThumbnailAt(root, meta, colour);
    };
    QByteArray bytes = co_await onWorker(QThreadPool::globalInstance(), std::move(work));
    co_return bytes;
}

}  // namespace tinterra

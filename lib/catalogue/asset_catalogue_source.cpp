#include "catalogue/asset_catalogue_source.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "catalogue/content_rules.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"

namespace tinterra {
namespace {

Json parseAssetJson(const QByteArray& bytes, const std::string& path) {
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw FormatError("Unreadable shipped asset " + path);
    return json;
}

const Json& listMember(const Json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        throw TypeError("Shipped asset " + path + " needs a list \"" + key + "\"");
    }
    return *found;
}

}  // namespace

AssetCatalogueSource::AssetCatalogueSource(QString root) : rootPath(std::move(root)) {}

QString AssetCatalogueSource::defaultRoot() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/mock-cdn");
}

QByteArray AssetCatalogueSource::readAsset(const std::string& path) const {
    QFile file(rootPath + '/' + QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw FormatError("Missing shipped asset " + path);
    return file.readAll();
}

CataloguePtr AssetCatalogueSource::readCatalogue() const {
    const Json manifest = parseAssetJson(readAsset(content::kManifestPath), content::kManifestPath);
    std::vector<std::string> ids;
    for (const Json& entry : listMember(manifest, "batches", content::kManifestPath)) {
        const auto id = entry.is_object() ? entry.find("id") : entry.end();
        if (!entry.is_object() || id == entry.end() || !id->is_string()) {
            throw TypeError("Shipped manifest entries need a text \"id\"");
        }
        if (!content::safeContentId(id->get<std::string>())) throw FormatError("Unsafe picture id");
        ids.push_back(id->get<std::string>());
    }
    std::sort(ids.begin(), ids.end(), std::greater<>());
    std::vector<PictureMeta> records;
    for (const std::string& id : ids) {
        const std::string path = content::batchPath(id);
        const Json batch = parseAssetJson(readAsset(path), path);
        for (const Json& record : listMember(batch, "pictures", path)) {
            records.push_back(PictureMeta::fromJson(id, record));
        }
    }
    return std::make_shared<const Catalogue>(std::move(ids), std::move(records));
}

PicturePtr AssetCatalogueSource::readPicture(const PictureMeta& meta) const {
    const QByteArray bytes = readAsset(content::assetPath(meta, content::kPictureFile));
    content::requirePictureUtf8(bytes);
    return std::make_shared<const pixfmt::PixPicture>(pixfmt::parsePix(bytes.toStdString()));
}

QByteArray AssetCatalogueSource::readThumbnail(const PictureMeta& meta, bool colour) const {
    return readAsset(
        content::assetPath(meta, colour ? content::kColourThumbnailFile : content::kPlainThumbnailFile));
}

QCoro::Task<CataloguePtr> AssetCatalogueSource::loadCatalogue() {
    co_return readCatalogue();
}

QCoro::Task<PicturePtr> AssetCatalogueSource::loadPicture(PictureMeta meta) {
    co_return readPicture(meta);
}

QCoro::Task<QByteArray> AssetCatalogueSource::loadThumbnail(PictureMeta meta, bool colour) {
    co_return readThumbnail(meta, colour);
}

}  // namespace tinterra

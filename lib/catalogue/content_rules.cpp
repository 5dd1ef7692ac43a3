#include "catalogue/content_rules.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <set>

#include "pixfmt/parser.h"
#include "platform/errors.h"

namespace tinterra::content {
namespace {

bool matchesWhole(const char* pattern, std::string_view text) {
    const QRegularExpression expression(QString::fromLatin1(pattern));
    return expression.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).hasMatch();
}

// Characters as the reader sees them: Unicode code points.
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(QString::fromStdString(text).toUcs4().size());
}

[[noreturn]] void invalidEntry() {
    throw FormatError("Invalid manifest batch");
}
[[noreturn]] void invalidRecord() {
    throw FormatError("Invalid picture metadata");
}
[[noreturn]] void incompleteBatch() {
    throw FormatError("Incomplete content batch");
}

bool isInteger(const Json& value) {
    return value.is_number_integer();
}

}  // namespace

bool safeContentId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    };
    if (id.front() == '_' || id.front() == '-') return false;
    return std::all_of(id.begin(), id.end(), allowed);
}

std::string contentBaseUrl(std::string_view url) {
    std::string base(url);
    if (base.empty() || base.back() != '/') base += '/';
    const QUrl parsed(QString::fromStdString(base), QUrl::StrictMode);
    const bool acceptable = parsed.isValid() && parsed.scheme() == QLatin1String("https") &&
                            !parsed.host().isEmpty() && !parsed.hasQuery() && !parsed.hasFragment() &&
                            parsed.userInfo().isEmpty() && !parsed.authority().contains(u'@');
    if (!acceptable) throw ArgumentError("Content base must be an HTTPS origin/path");
    return base;
}

std::string batchPath(const std::string& batchId) {
    return "batches/" + batchId + "/batch.json";
}

std::string assetPath(const PictureMeta& meta, std::string_view file) {
    if (!safeContentId(meta.batchId) || !safeContentId(meta.id)) throw FormatError("Unsafe picture id");
    return "batches/" + meta.batchId + "/" + meta.id + "/" + std::string(file);
}

Json parseJsonObject(const QByteArray& bytes, const char* problem) {
    // The parser rejects malformed UTF-8 along with malformed JSON.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw FormatError(problem);
    return json;
}

std::vector<ManifestEntry> checkManifest(const Json& manifest) {
    if (!manifest.is_object()) throw FormatError("Unsupported content manifest");
    const auto version = manifest.find("version");
    const auto list = manifest.find("batches");
    if (version == manifest.end() || !version->is_number() || *version != 1 || list == manifest.end() ||
        !list->is_array()) {
        throw FormatError("Unsupported content manifest");
    }
    std::vector<ManifestEntry> entries;
    std::set<std::string> seen;
    for (const Json& item : *list) {
        if (!item.is_object()) invalidEntry();
        const auto id = item.find("id");
        const auto count = item.find("count");
        const auto sha = item.find("sha");
        if (id == item.end() || !id->is_string() || !safeContentId(id->get<std::string>())) invalidEntry();
        if (!seen.insert(id->get<std::string>()).second) invalidEntry();
        if (count == item.end() || !isInteger(*count)) invalidEntry();
        if (*count < 0 || *count > kMaxBatchCount) invalidEntry();
        ManifestEntry entry{id->get<std::string>(), count->get<std::int64_t>(), std::nullopt};
        if (sha != item.end() && !sha->is_null()) {
            if (!sha->is_string() || !matchesWhole("^[0-9a-f]{16,64}$", sha->get<std::string>()))
                invalidEntry();
            entry.sha = sha->get<std::string>();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void checkBatchUnchanged(const ManifestEntry& saved, const ManifestEntry& published) {
    if (saved.sha != published.sha || saved.count != published.count) {
        throw FormatError("Published immutable batch changed");
    }
}

void checkPictureRecord(const PictureMeta& meta) {
    const auto within = [](std::int64_t value, std::int64_t low, std::int64_t high) {
        return value >= low && value <= high;
    };
    bool valid = safeContentId(meta.id) &&
                 (!meta.replacesId || (safeContentId(*meta.replacesId) && *meta.replacesId != meta.id)) &&
                 !QString::fromStdString(meta.title).trimmed().isEmpty() &&
                 characterCount(meta.title) <= 256 && within(meta.width, 1, 512) &&
                 within(meta.height, 1, 512) && within(meta.cells, 1, meta.width * meta.height) &&
                 within(meta.colours, 1, 36) && within(meta.frames, 1, 240) && within(meta.fps, 0, 120) &&
                 meta.animated == (meta.frames > 1) && (!meta.animated || meta.fps >= 1) &&
                 within(meta.par, 1, 86'400) && meta.tags.size() <= 50;
    for (const std::string& tag : meta.tags) valid = valid && characterCount(tag) <= 100;
    if (!valid) invalidRecord();
}

Catalogue decodeContent(const Json& manifest, const BatchMap& batches) {
    std::vector<ManifestEntry> entries = checkManifest(manifest);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    std::vector<std::string> ids;
    std::vector<PictureMeta> records;
    std::set<std::string> pictureIds;
    for (const ManifestEntry& entry : entries) {
        const auto found = batches.find(entry.id);
        if (found == batches.end()) incompleteBatch();
        const Json& batch = found->second;
        if (!batch.is_object()) incompleteBatch();
        const auto id = batch.find("id");
        const auto pictures = batch.find("pictures");
        const auto count = batch.find("count");
        if (id == batch.end() || *id != entry.id) incompleteBatch();
        if (pictures == batch.end() || !pictures->is_array() ||
            pictures->size() != static_cast<std::size_t>(entry.count)) {
            incompleteBatch();
        }
        if (count != batch.end() && !count->is_null() && (!isInteger(*count) || *count != entry.count)) {
            incompleteBatch();
        }
        for (const Json& item : *pictures) {
            PictureMeta meta;
            try {
                meta = PictureMeta::fromJson(entry.id, item);
            } catch (const TypeError&) {
                invalidRecord();
            }
            checkPictureRecord(meta);
            if (!pictureIds.insert(meta.id).second) invalidRecord();
            records.push_back(std::move(meta));
        }
        ids.push_back(entry.id);
    }
    return Catalogue(std::move(ids), std::move(records));
}

SavedContent parseSavedContent(const QByteArray& bytes) {
    const Json json = parseJsonObject(bytes, "Unsupported saved content");
    const auto manifest = json.find("manifest");
    const auto batches = json.find("batches");
    if (manifest == json.end() || !manifest->is_object() || batches == json.end() || !batches->is_object()) {
        throw FormatError("Unsupported saved content");
    }
    SavedContent saved{*manifest, {}};
    for (const auto& [id, batch] : batches->items()) saved.batches.emplace(id, batch);
    return saved;
}

QByteArray encodeSavedContent(const Json& manifest, const BatchMap& batches) {
    Json json = Json::object();
    json["manifest"] = manifest;
    Json& saved = json["batches"] = Json::object();
    for (const auto& [id, batch] : batches) saved[id] = batch;
    return QByteArray::fromStdString(json.dump());
}

void checkPictureMatches(const pixfmt::PixPicture& picture, const PictureMeta& meta) {
    const bool matches = picture.id == meta.id && picture.width() == meta.width &&
                         picture.height() == meta.height && picture.cellCount() == meta.cells &&
                         static_cast<std::int64_t>(picture.palette.size()) == meta.colours &&
                         static_cast<std::int64_t>(picture.frames.size()) == meta.frames &&
                         picture.fps == meta.fps && picture.par == meta.par;
    if (!matches) throw FormatError("Picture does not match catalogue");
}

void requirePictureUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(bytes);  // decoding happens on conversion
    if (decoder.hasError()) throw FormatError("Picture is not UTF-8 text");
}

pixfmt::PixPicture parseContentPicture(const QByteArray& bytes, const PictureMeta& meta) {
    requirePictureUtf8(bytes);
    pixfmt::PixPicture picture = pixfmt::parsePix(bytes.toStdString());
    checkPictureMatches(picture, meta);
    return picture;
}

void checkThumbnail(const QByteArray& bytes) {
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature),
                                         reinterpret_cast<const unsigned char*>(bytes.constData()))) {
        throw FormatError("Invalid PNG thumbnail");
    }
    const auto bigEndian = [&](int offset) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
        return (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
               (std::uint32_t{data[2]} << 8) | std::uint32_t{data[3]};
    };
    const std::uint32_t width = bigEndian(16);
    const std::uint32_t height = bigEndian(20);
    if (width < 1 || width > kMaxThumbnailSide || height < 1 || height > kMaxThumbnailSide) {
        throw FormatError("Invalid thumbnail dimensions");
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setScaledSize(QSize(512, 512));
    if (reader.read().isNull()) throw FormatError("Invalid PNG thumbnail");
}

}  // namespace tinterra::content

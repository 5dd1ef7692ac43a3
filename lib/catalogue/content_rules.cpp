/*
 * Holds the rules that content from the service must pass: id and path safety, the base URL,
 * bounded JSON parsing, manifest and batch checks, picture record bounds, the saved file format,
 * picture text checks, and PNG thumbnail checks and re-encoding. A broken rule throws FormatError
 * with a message naming it; a bad base throws ArgumentError. Ids are compared after ASCII case
 * folding, so two ids that differ only in case count as duplicates. decodeContent ties the
 * manifest, batch and record checks together, and keepDecoded and encodeSavedContent turn a
 * decoded catalogue back into the file the source writes.
 */
#include "catalogue/content_rules.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <map>
#include <set>

#include "photo/image_cost.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"

namespace tinterra::content {
namespace {

// The pattern is compiled on each call and matches anywhere unless it carries its own ^ and $
// anchors, as the pattern in checkManifest does.
bool matchesWhole(const char* pattern, std::string_view text) {
    const QRegularExpression expression(QString::fromLatin1(pattern));
    return expression.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).hasMatch();
}

// Characters as the reader sees them: Unicode code points.
std::size_t characterCount(const std::string& text) {
    // Counts code points, not bytes or UTF-16 units: "é" (two UTF-8 bytes) counts 1, and a
    // character outside the BMP (two UTF-16 units) also counts 1.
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

// Device names that Windows keeps for itself, with or without an extension.
bool reservedOnWindows(std::string_view id) {
    // Compares the folded whole id: "CON", "Nul" and "com7" are refused. "com10" has five
    // characters and passes.
    const std::string folded = foldedId(id);
    if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul") return true;
    return folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt")) &&
           folded[3] >= '0' && folded[3] <= '9';
}

}  // namespace

// Accepts 1 to 128 ASCII letters, digits, '_' and '-', not starting with '_' or '-', and not a
// reserved device name. Examples: "batch-01" passes; "-x", "a.b", "a/b" and "LPT1" fail.
bool safeContentId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    };
    if (id.front() == '_' || id.front() == '-') return false;
    return std::all_of(id.begin(), id.end(), allowed) && !reservedOnWindows(id);
}

// Folds ASCII only, which is enough because safe ids are ASCII.
std::string foldedId(std::string_view id) {
    std::string folded(id);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// A missing trailing slash is added before parsing, so the URL always ends in '/'. It must parse
// strictly as https with a host and have no query, fragment, user info or '@' in the authority.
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

// The id is not checked here; callers pass ids that checkManifest accepted and check the resulting
// path as a storage key.
std::string batchPath(const std::string& batchId) {
    return "batches/" + batchId + "/batch.json";
}

// Both ids must be safe, so neither can hold '/' or '.', and the path stays under "batches/".
std::string assetPath(const PictureMeta& meta, std::string_view file) {
    if (!safeContentId(meta.batchId) || !safeContentId(meta.id)) throw FormatError("Unsafe picture id");
    return "batches/" + meta.batchId + "/" + meta.id + "/" + std::string(file);
}

// Depth and member-count overflows get their own messages; any other parse problem, or a top-level
// value that is not an object, gets the caller's message.
Json parseJsonObject(const QByteArray& bytes, const char* problem) {
    // The parser rejects malformed UTF-8 along with malformed JSON.
    ParsedJson parsed = parseBoundedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), kContentJsonLimits);
    if (parsed.problem == JsonProblem::tooDeep) throw FormatError("Content is nested too deeply");
    if (parsed.problem == JsonProblem::tooManyMembers)
        throw FormatError("Content object has too many members");
    if (parsed.problem != JsonProblem::none || !parsed.value.is_object()) throw FormatError(problem);
    return std::move(parsed.value);
}

// Returns entries in manifest order. Each id must be safe and unique after folding. count must be
// an integer from 0 to kMaxBatchCount. sha may be absent or null, else 16 to 64 lowercase hex
// digits.
std::vector<ManifestEntry> checkManifest(const Json& manifest) {
    if (!manifest.is_object()) throw FormatError("Unsupported content manifest");
    const auto version = manifest.find("version");
    const auto list = manifest.find("batches");
    if (version == manifest.end() || !version->is_number() || *version != 1 || list == manifest.end() ||
        !list->is_array()) {
        throw FormatError("Unsupported content manifest");
    }
    if (list->size() > static_cast<std::size_t>(kMaxBatches)) throw FormatError("Too many content batches");
    std::vector<ManifestEntry> entries;
    std::set<std::string> seen;
    for (const Json& item : *list) {
        if (!item.is_object()) invalidEntry();
        const auto id = item.find("id");
        const auto count = item.find("count");
        const auto sha = item.find("sha");
        if (id == item.end() || !id->is_string() || !safeContentId(id->get<std::string>())) invalidEntry();
        if (!seen.insert(foldedId(id->get<std::string>())).second) invalidEntry();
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

// Writes only the checked fields, and omits sha when absent, so any other manifest field is
// dropped.
Json manifestJson(const std::vector<ManifestEntry>& entries) {
    Json list = Json::array();
    for (const ManifestEntry& entry : entries) {
        Json item{{"id", entry.id}, {"count", entry.count}};
        if (entry.sha) item["sha"] = *entry.sha;
        list.push_back(std::move(item));
    }
    return Json{{"version", 1}, {"batches", std::move(list)}};
}

// Limits both the number of batches and the sum of their counts; counts of 300 and 400 give 700,
// which is compared with kMaxKeptPictures.
void checkKeptLimits(const std::vector<ManifestEntry>& entries) {
    if (entries.size() > static_cast<std::size_t>(kMaxBatches)) throw FormatError("Too many content batches");
    std::int64_t pictures = 0;
    for (const ManifestEntry& entry : entries) pictures += entry.count;
    if (pictures > kMaxKeptPictures) throw FormatError("Content catalogue is too large");
}

// Absent sha equals absent sha, but absent versus present counts as changed.
void checkBatchUnchanged(const ManifestEntry& saved, const ManifestEntry& published) {
    if (saved.sha != published.sha || saved.count != published.count) {
        throw FormatError("Published immutable batch changed");
    }
}

// A replacesId, when present, must be safe and differ from the record's own id.
void checkPictureRecord(const PictureMeta& meta) {
    const bool valid = safeContentId(meta.id) && !isCreationId(meta.id) &&
                       (!meta.replacesId || (safeContentId(*meta.replacesId) && *meta.replacesId != meta.id));
    if (!valid) invalidRecord();
    checkPictureBounds(meta);
}

// Titles and categories must not be blank after trimming. cells may not pass width*height, so
// 10×20 allows 1 to 200. A record is animated exactly when frames > 1, and then needs fps ≥ 1; a
// still picture may have fps 0.
void checkPictureBounds(const PictureMeta& meta) {
    const auto within = [](std::int64_t value, std::int64_t low, std::int64_t high) {
        return value >= low && value <= high;
    };
    bool valid =
        !QString::fromStdString(meta.title).trimmed().isEmpty() && characterCount(meta.title) <= 256 &&
        !QString::fromStdString(meta.category).trimmed().isEmpty() && characterCount(meta.category) <= 100 &&
        within(meta.width, 1, 512) && within(meta.height, 1, 512) &&
        within(meta.cells, 1, meta.width * meta.height) && within(meta.colours, 1, 36) &&
        within(meta.frames, 1, 240) && within(meta.fps, 0, 120) && meta.animated == (meta.frames > 1) &&
        (!meta.animated || meta.fps >= 1) && within(meta.par, 1, 86'400) && meta.tags.size() <= 50;
    for (const std::string& tag : meta.tags) valid = valid && characterCount(tag) <= 100;
    if (!valid) invalidRecord();
}

// Batches are walked in descending id order. Each must be present, carry the same id, and hold
// exactly `count` pictures; an optional count field must also match. Picture ids are unique after
// folding across all batches, and categories are limited across all batches. Only TypeError from
// fromJson becomes "Invalid picture metadata".
Catalogue decodeContent(const Json& manifest, const BatchMap& batches) {
    std::vector<ManifestEntry> entries = checkManifest(manifest);
    checkKeptLimits(entries);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    std::vector<std::string> ids;
    std::vector<PictureMeta> records;
    std::set<std::string> pictureIds;
    std::set<std::string> categories;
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
            if (!pictureIds.insert(foldedId(meta.id)).second) invalidRecord();
            categories.insert(meta.category);
            if (categories.size() > static_cast<std::size_t>(kMaxCategories))
                throw FormatError("Too many content categories");
            records.push_back(std::move(meta));
        }
        ids.push_back(entry.id);
    }
    return Catalogue(std::move(ids), std::move(records));
}

// An exact shipped id is allowed, and merge overrides it. Only a case-only clash is refused:
// shipped "Fox" with fetched "fox" throws.
void checkIdsAgainstShipped(const Catalogue& fetched, const Catalogue& shipped) {
    std::map<std::string, const std::string*> shippedIds;
    for (const PictureMeta& record : shipped.pictures()) shippedIds.emplace(foldedId(record.id), &record.id);
    for (const PictureMeta& record : fetched.pictures()) {
        const auto found = shippedIds.find(foldedId(record.id));
        if (found != shippedIds.end() && *found->second != record.id) invalidRecord();
    }
}

// Groups the decoded records by batch and rebuilds each batch as id, count and pictures, so only
// the fields toJson writes are kept. A manifest entry with no decoded records gets an empty
// pictures array.
KeptContent keepDecoded(const Json& manifest, const Catalogue& decoded) {
    std::map<std::string, Json> pictures;
    for (const PictureMeta& record : decoded.pictures()) {
        pictures.try_emplace(record.batchId, Json::array()).first->second.push_back(record.toJson());
    }
    KeptContent kept;
    const std::vector<ManifestEntry> entries = checkManifest(manifest);
    kept.manifest = manifestJson(entries);
    for (const ManifestEntry& entry : entries) {
        auto found = pictures.find(entry.id);
        Json list = found == pictures.end() ? Json::array() : std::move(found->second);
        kept.batches.emplace(entry.id,
                             Json{{"id", entry.id}, {"count", entry.count}, {"pictures", std::move(list)}});
    }
    return kept;
}

// The size is checked before parsing. Batch values are moved out unchecked; decodeContent checks
// them afterwards.
KeptContent parseSavedContent(const QByteArray& bytes) {
    if (bytes.size() > kSavedContentLimit) throw FormatError("Unsupported saved content");
    Json json = parseJsonObject(bytes, "Unsupported saved content");
    const auto manifest = json.find("manifest");
    const auto batches = json.find("batches");
    if (manifest == json.end() || !manifest->is_object() || batches == json.end() || !batches->is_object()) {
        throw FormatError("Unsupported saved content");
    }
    KeptContent saved{std::move(*manifest), {}};
    for (auto& [id, batch] : batches->get_ref<Json::object_t&>()) saved.batches.emplace(id, std::move(batch));
    return saved;
}

// The limit applies to the dumped text, the exact bytes that will be written.
QByteArray encodeSavedContent(const KeptContent& content) {
    Json json = Json::object();
    json["manifest"] = content.manifest;
    Json& saved = json["batches"] = Json::object();
    // Batch ids are unique, so they go in without the ordered object's search for each key.
    auto& members = saved.get_ref<Json::object_t&>();
    for (const auto& [id, batch] : content.batches) members.emplace_back(id, batch);
    std::string text = json.dump();
    if (static_cast<std::int64_t>(text.size()) > kSavedContentLimit)
        throw FormatError("Content catalogue is too large");
    return QByteArray::fromStdString(text);
}

// The parsed picture must agree with its record on id, size, cell count, palette size, frame
// count, fps and par.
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
    // A Stateless decoder reports an incomplete trailing sequence as an error, not as pending
    // input.
    [[maybe_unused]] const QString text = decoder(bytes);  // decoding happens on conversion
    if (decoder.hasError()) throw FormatError("Picture is not UTF-8 text");
}

// Order matters: UTF-8 first, then parsing, then the comparison with the record.
pixfmt::PixPicture parseContentPicture(const QByteArray& bytes, const PictureMeta& meta) {
    requirePictureUtf8(bytes);
    pixfmt::PixPicture picture = pixfmt::parsePix(bytes.toStdString());
    checkPictureMatches(picture, meta);
    return picture;
}

namespace {

// The thumbnail's pixels, no larger than a kept thumbnail: null when they cannot be read.
QImage decodedThumbnail(const QByteArray& bytes) {
    // QBuffer needs a non-const array, hence the copy. Images larger than kKeptThumbnailSide are
    // read scaled down, keeping the aspect ratio and at least 1×1. With side S, an image twice as
    // wide as high reads as S by S/2.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (size.width() > kKeptThumbnailSide || size.height() > kKeptThumbnailSide)
        reader.setScaledSize(
            size.scaled(kKeptThumbnailSide, kKeptThumbnailSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

}  // namespace

// The 24-byte minimum keeps the reads at offsets 16 and 20 in bounds. Width and height are read
// big-endian there and must lie in 1..kMaxThumbnailSide before the fault check and a full decode.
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
    if (imageFault(bytes) != ImageFault::none) throw FormatError("Invalid PNG thumbnail");
    if (decodedThumbnail(bytes).isNull()) throw FormatError("Invalid PNG thumbnail");
}

// Returns a fresh PNG of the decoded pixels, scaled down to kKeptThumbnailSide when larger.
// `pixels` shares `image`'s buffer, which lives to the end of the function.
QByteArray cleanThumbnail(const QByteArray& bytes) {
    checkThumbnail(bytes);
    const QImage image = decodedThumbnail(bytes);
    // The same pixels, without the texts the file carried.
    QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    pixels.setColorTable(image.colorTable());  // a palette PNG's colours
    QByteArray clean;
    QBuffer buffer(&clean);
    buffer.open(QIODevice::WriteOnly);
    if (!pixels.save(&buffer, "png")) throw FormatError("Invalid PNG thumbnail");
    return clean;
}

}  // namespace tinterra::content

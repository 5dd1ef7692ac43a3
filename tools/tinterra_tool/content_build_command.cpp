#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "catalogue/content_rules.h"
#include "catalogue/picture_meta.h"
#include "command_registry.h"
#include "file_text.h"
#include "game/grid_model.h"
#include "pixfmt/exception.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"

namespace tinterra::tool {
namespace {

namespace fs = std::filesystem;

// The longer side of a thumbnail: pictures are scaled up by whole cells to about this size so
// small pictures stay crisp, and big ones keep one pixel per cell.
constexpr int kThumbnailSide = 256;

// A problem with one input or output file; reported as "path: message".
struct BuildProblem {
    std::string path;
    std::string message;
};

[[noreturn]] void fail(const fs::path& path, const std::string& message) {
    throw BuildProblem{path.string(), message};
}

// The header lines of a pix text ("key value" from line 2 to the first blank line), later keys
// replacing earlier ones. The parser keeps neither "category" nor "tags", so they are read here.
std::map<std::string, std::string> pixHeaders(const std::string& text) {
    std::map<std::string, std::string> headers;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the magic line
    const auto trim = [](std::string value) {
        const auto first = value.find_first_not_of(" \t\r");
        if (first == std::string::npos) return std::string();
        const auto last = value.find_last_not_of(" \t\r");
        return value.substr(first, last - first + 1);
    };
    while (std::getline(lines, line)) {
        if (trim(line).empty()) break;
        const auto space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;  // the parser has rejected these
        headers[line.substr(0, space)] = trim(line.substr(space + 1));
    }
    return headers;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

// The first frame as a PNG, every cell a square of its colour (or its grey), empty cells clear.
QByteArray thumbnailPng(const pixfmt::PixPicture& picture, bool colour) {
    const pixfmt::PixFrame& frame = picture.frames.front();
    const int scale = std::max(1, kThumbnailSide / std::max(frame.width, frame.height));
    std::vector<QRgb> tones;
    for (std::size_t index = 0; index < picture.palette.size(); ++index) {
        const QRgb argb = picture.argbAt(index);
        tones.push_back(colour ? argb : GridModel::greyFor(QColor::fromRgba(argb)).rgba());
    }
    QImage image(frame.width * scale, frame.height * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            const std::uint8_t cell = frame.cells[static_cast<std::size_t>(row * frame.width + column)];
            if (cell == pixfmt::kEmptyCell) continue;
            for (int y = 0; y < scale; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(row * scale + y));
                std::fill_n(line + column * scale, scale, tones[cell]);
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An object with one list member written one element per line: compact, yet each picture or
// batch is its own line in a diff.
std::string listPerLine(const Json& head, const char* listKey, const Json& list) {
    std::string text = head.dump();
    text.pop_back();  // the closing brace
    text += std::string(head.empty() ? "" : ",") + "\"" + listKey + "\":[";
    for (std::size_t index = 0; index < list.size(); ++index)
        text += (index ? ",\n" : "\n") + list[index].dump();
    return text + "\n]}\n";
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail(path, "cannot write the file");
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

// The files a build reads must lie inside the source folder, links resolved: a description
// cannot make the tool publish whatever else the machine holds.
fs::path confined(const fs::path& root, const fs::path& path) {
    const fs::path resolved = fs::weakly_canonical(path);
    const fs::path inside = resolved.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") fail(path, "the file is outside the source folder");
    return resolved;
}

Json readDescription(const fs::path& path) {
    const FileText content = readUtf8File(path.string());
    if (!content.text) fail(path, content.problem);
    Json json = Json::parse(*content.text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("pictures") ||
        !json["pictures"].is_array()) {
        fail(path, "expected a JSON object with a \"pictures\" list");
    }
    return json;
}

// One picture of a batch: its record from the pix file, and its files in the content folder.
PictureMeta buildPicture(const fs::path& source, const std::string& batchId, const Json& entry,
                         const fs::path& folder) {
    const FileText content = readUtf8File(source.string());
    if (!content.text) fail(source, content.problem);
    pixfmt::PixPicture picture;
    try {
        picture = pixfmt::parsePix(*content.text);
    } catch (const pixfmt::PixFormatException& error) {
        fail(source, error.text());
    }
    const auto headers = pixHeaders(*content.text);
    PictureMeta meta;
    meta.id = picture.id;
    meta.batchId = batchId;
    meta.title = picture.title;
    meta.category = headers.at("category");  // required by the parser
    if (const auto tags = headers.find("tags"); tags != headers.end()) meta.tags = words(tags->second);
    meta.width = picture.width();
    meta.height = picture.height();
    meta.colours = static_cast<std::int64_t>(picture.palette.size());
    meta.cells = picture.cellCount();
    meta.frames = static_cast<std::int64_t>(picture.frames.size());
    meta.fps = picture.fps;
    meta.animated = meta.frames > 1;
    meta.par = picture.par;
    if (const auto replaces = entry.find("replacesId"); replaces != entry.end() && !replaces->is_null()) {
        if (!replaces->is_string()) fail(source, "\"replacesId\" must be a text");
        meta.replacesId = replaces->get<std::string>();
    }
    try {
        content::checkPictureRecord(meta);
    } catch (const FormatError& error) {
        fail(source, error.what());
    }
    const fs::path target = folder / meta.id;
    fs::create_directories(target);
    writeFile(target / content::kPictureFile, *content.text);
    writeFile(target / content::kPlainThumbnailFile, thumbnailPng(picture, false).toStdString());
    writeFile(target / content::kColourThumbnailFile, thumbnailPng(picture, true).toStdString());
    return meta;
}

// A folder inside OUT that a build writes into; whatever is left of it goes when the build ends,
// however it ends.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& out) {
        std::random_device random;
        path = out / (".content-build-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~StagingFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    fs::path path;
};

// A batch once in OUT is published: players hold it, and the game refuses a manifest whose batch
// changed for good. The new build of it must have the same record file and pictures; it then
// keeps the published folder byte for byte (thumbnails too).
void keepPublished(const fs::path& published, const fs::path& staged,
                   const std::vector<PictureMeta>& pictures) {
    const auto same = [&](const fs::path& relative) {
        return fs::is_regular_file(published / relative) &&
               readBytes(published / relative) == readBytes(staged / relative);
    };
    const char* refusal = "batch is already published with other content; publish the change as a new batch";
    if (!same("batch.json")) fail(published / "batch.json", refusal);
    for (const PictureMeta& meta : pictures) {
        const fs::path pix = fs::path(meta.id) / content::kPictureFile;
        if (!same(pix)) fail(published / pix, refusal);
    }
    fs::remove_all(staged);
    fs::copy(published, staged, fs::copy_options::recursive);
}

// Moves the staged batches and manifest into OUT: the batches folder by two renames, the
// manifest by one that replaces it.
void moveIntoPlace(const fs::path& staging, const fs::path& out) {
    const fs::path previous = staging / "previous-batches";
    const bool hadBatches = fs::exists(out / "batches");
    if (hadBatches) fs::rename(out / "batches", previous);
    try {
        fs::rename(staging / "batches", out / "batches");
    } catch (...) {
        if (hadBatches) fs::rename(previous, out / "batches");
        throw;
    }
    fs::rename(staging / content::kManifestPath, out / content::kManifestPath);
}

int build(const fs::path& source, const fs::path& out) {
    if (!fs::is_directory(source)) fail(source, "not a folder");
    const fs::path sourceRoot = fs::canonical(source);
    std::vector<std::string> batchIds;
    for (const auto& item : fs::directory_iterator(source)) {
        if (item.is_directory() && fs::exists(item.path() / "description.json"))
            batchIds.push_back(item.path().filename().string());
    }
    if (batchIds.empty()) fail(source, "no batch folders with a description.json");
    // Newest first, as the game lists them.
    std::sort(batchIds.rbegin(), batchIds.rend());

    // Everything is built into a staging folder and moves into place only once all of it passed
    // the game's own checks: a failed build leaves OUT as it was. Nothing else in OUT is touched.
    fs::create_directories(out);
    const StagingFolder staging(out);
    Json entries = Json::array();
    content::BatchMap batches;
    std::map<std::string, std::vector<PictureMeta>> built;
    std::set<std::string> seen;
    std::size_t total = 0;
    for (const std::string& batchId : batchIds) {
        const fs::path folder = source / batchId;
        if (!content::safeContentId(batchId)) fail(folder, "batch folder name is not a safe content id");
        const Json description = readDescription(confined(sourceRoot, folder / "description.json"));
        const fs::path target = staging.path / "batches" / batchId;
        fs::create_directories(target);
        Json pictures = Json::array();
        for (const Json& entry : description["pictures"]) {
            if (!entry.is_object() || !entry.contains("pix") || !entry["pix"].is_string())
                fail(folder / "description.json", "every picture needs a \"pix\" file name");
            const fs::path pix = confined(sourceRoot, folder / entry["pix"].get<std::string>());
            const PictureMeta meta = buildPicture(pix, batchId, entry, target);
            if (!seen.insert(content::foldedId(meta.id)).second)
                fail(pix, "picture id \"" + meta.id + "\" is used twice");
            pictures.push_back(meta.toJson());
            built[batchId].push_back(meta);
        }
        Json batch{{"id", batchId}, {"count", pictures.size()}, {"pictures", pictures}};
        const std::string batchText =
            listPerLine({{"id", batchId}, {"count", pictures.size()}}, "pictures", pictures);
        writeFile(target / "batch.json", batchText);
        const QByteArray sha =
            QCryptographicHash::hash(QByteArray::fromStdString(batchText), QCryptographicHash::Sha256)
                .toHex();
        entries.push_back({{"id", batchId}, {"count", pictures.size()}, {"sha", sha.toStdString()}});
        batches.emplace(batchId, std::move(batch));
        total += pictures.size();
    }
    const Json manifest{{"version", 1}, {"batches", entries}};
    try {
        content::decodeContent(manifest, batches);  // what spans batches: ids, replacements, limits
    } catch (const FormatError& error) {
        fail(source, error.what());
    }
    for (const std::string& batchId : batchIds) {
        const fs::path published = out / "batches" / batchId;
        if (fs::exists(published))
            keepPublished(published, staging.path / "batches" / batchId, built[batchId]);
    }
    writeFile(staging.path / content::kManifestPath, listPerLine({{"version", 1}}, "batches", entries));
    moveIntoPlace(staging.path, out);
    std::cout << "built: " << batchIds.size() << " batches, " << total << " pictures\n";
    return 0;
}

int runBuild(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: tinterra-tool content build SRC OUT\n";
        return 2;
    }
    try {
        return build(args[0], args[1]);
    } catch (const BuildProblem& problem) {
        std::cout << problem.path << ": " << problem.message << '\n';
    } catch (const fs::filesystem_error& error) {
        std::cout << error.path1().string() << ": " << error.code().message() << '\n';
    }
    return 1;
}

const CommandRegistrar registrar(
    "content build", "  content build SRC OUT     turn batch folders of pix files into a content folder\n",
    runBuild);

}  // namespace
}  // namespace tinterra::tool

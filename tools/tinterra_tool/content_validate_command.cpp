#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "catalogue/content_rules.h"
#include "command_registry.h"
#include "pixfmt/exception.h"
#include "pixfmt/picture.h"
#include "platform/errors.h"

namespace tinterra::tool {
namespace {

namespace fs = std::filesystem;

// The first problem found, with the file it belongs to.
struct ContentProblem {
    std::string path;
    std::string message;
};

// Reads a file as the game would download it: missing files fail, and so does anything above
// the service's size limit for that kind of file.
QByteArray readLimited(const fs::path& path, std::int64_t limit) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) throw ContentProblem{path.string(), "missing file"};
    if (static_cast<std::int64_t>(fs::file_size(path, error)) > limit)
        throw ContentProblem{path.string(), "Content is too large"};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw ContentProblem{path.string(), "cannot read the file"};
    return QByteArray::fromStdString(bytes);
}

// Runs one of the game's checks and names the file it failed on.
template <typename Check>
auto checked(const fs::path& path, Check check) {
    try {
        return check();
    } catch (const Error& error) {
        throw ContentProblem{path.string(), error.what()};
    } catch (const pixfmt::PixFormatException& error) {
        throw ContentProblem{path.string(), error.text()};
    }
}

int validate(const fs::path& root) {
    const fs::path manifestPath = root / content::kManifestPath;
    const Json manifest = checked(manifestPath, [&] {
        return content::parseJsonObject(readLimited(manifestPath, content::kManifestLimit),
                                        "Unsupported content manifest");
    });
    const std::vector<content::ManifestEntry> entries =
        checked(manifestPath, [&] { return content::checkManifest(manifest); });

    content::BatchMap batches;
    for (const content::ManifestEntry& entry : entries) {
        const fs::path batchPath = root / content::batchPath(entry.id);
        batches[entry.id] = checked(batchPath, [&] {
            return content::parseJsonObject(readLimited(batchPath, content::kBatchLimit),
                                            "Incomplete content batch");
        });
    }
    // The decoder names no batch when it fails; check each batch on its own first so the message
    // points at the file, then the whole manifest for what spans batches (ids, replacements).
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string& id = entries[index].id;
        const Json single = {{"version", 1}, {"batches", Json::array({manifest["batches"][index]})}};
        checked(root / content::batchPath(id), [&] {
            content::decodeContent(single, {{id, batches[id]}});
            return 0;
        });
    }
    const Catalogue catalogue =
        checked(manifestPath, [&] { return content::decodeContent(manifest, batches); });

    for (const PictureMeta& meta : catalogue.pictures()) {
        const fs::path folder = root / "batches" / meta.batchId / meta.id;
        const fs::path pix = folder / content::kPictureFile;
        checked(pix, [&] {
            content::parseContentPicture(readLimited(pix, content::kPictureLimit), meta);
            return 0;
        });
        for (const char* file : {content::kPlainThumbnailFile, content::kColourThumbnailFile}) {
            const fs::path thumbnail = folder / file;
            checked(thumbnail, [&] {
                content::checkThumbnail(readLimited(thumbnail, content::kThumbnailLimit));
                return 0;
            });
        }
    }
    std::cout << "ok: " << catalogue.batches().size() << " batches, " << catalogue.pictures().size()
              << " pictures\n";
    return 0;
}

int runValidate(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: tinterra-tool content validate DIR\n";
        return 2;
    }
    try {
        return validate(args[0]);
    } catch (const ContentProblem& problem) {
        std::cout << problem.path << ": " << problem.message << '\n';
    }
    return 1;
}

const CommandRegistrar registrar(
    "content validate",
    "  content validate DIR      check a content folder as the game checks the service's data\n",
    runValidate);

}  // namespace
}  // namespace tinterra::tool

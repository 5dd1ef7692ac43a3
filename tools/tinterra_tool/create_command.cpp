/*
 * Makes a paintable .pix picture from a photo. runCreate checks the arguments: PHOTO and OUT come
 * first, followed by option pairs, where --cells and --colours are required and --id and --title
 * have defaults. It then reads the photo with readPhoto and converts it with pictureFromPhoto at
 * the chosen cell size and colour count. The result is formatted with formatPix and written
 * through QSaveFile, and the picture's size, colours and cells are printed.
 */
#include <QCoreApplication>
#include <QSaveFile>
#include <QString>
#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include "command_registry.h"
#include "photo/photo_picture.h"
#include "pixfmt/writer.h"

namespace tinterra::tool {
namespace {

constexpr const char* kUsage =
    "usage: tinterra-tool create PHOTO OUT.pix --cells 32|48|64 --colours 4..16 [--id ID] [--title TEXT]\n";

// from_chars rejects a sign, spaces, trailing characters and overflow: "48" gives 48, while "48x",
// "+48", "" and "99999999999" all give nothing.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Used for bad values and failures, which exit with 1; malformed argument lists exit with 2
// instead.
int fail(const std::string& message) {
    std::cerr << "tinterra-tool create: " << message << '\n';
    return 1;
}

// Image plugins are found through the application's library paths.
std::unique_ptr<QCoreApplication> coreApplication() {
    // Static because QCoreApplication keeps references to argc and argv, and the application
    // outlives this function.
    static int argc = 1;
    static char name[] = "tinterra-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runCreate(const std::vector<std::string>& args) {
    // Two positional arguments plus option pairs always make an even count: "PHOTO OUT --cells 48
    // --colours 8" is 6, and a dangling "--title" makes it odd.
    if (args.size() < 2 || args.size() % 2 != 0) {
        std::cerr << kUsage;
        return 2;
    }
    // Defaults for the optional flags; a flag given twice keeps its last value.
    std::map<std::string, std::string> options{{"--id", "my-photo"}, {"--title", ""}};
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (args[i] != "--cells" && args[i] != "--colours" && args[i] != "--id" && args[i] != "--title") {
            std::cerr << "tinterra-tool create: unknown option \"" << args[i] << "\"\n" << kUsage;
            return 2;
        }
        options[args[i]] = args[i + 1];
    }
    // Only these two can be absent, since --id and --title always have defaults.
    if (!options.contains("--cells") || !options.contains("--colours")) {
        std::cerr << kUsage;
        return 2;
    }
    const auto cells = wholeNumber(options["--cells"]);
    // The value must be one of the game's pictureSizes, not merely a number.
    if (!cells || std::find(pictureSizes.begin(), pictureSizes.end(), *cells) == pictureSizes.end()) {
        return fail("--cells must be 32, 48 or 64");
    }
    const auto colours = wholeNumber(options["--colours"]);
    // Bounds are inclusive: minColours and maxColours are themselves accepted.
    if (!colours || *colours < minColours || *colours > maxColours) return fail("--colours must be 4 to 16");
    // The id names files and routes: the content id rule.
    if (!std::regex_match(options["--id"], std::regex("[a-zA-Z0-9][a-zA-Z0-9_-]{0,127}"))) {
        return fail(
            "--id must be 1 to 128 letters, digits, \"_\" or \"-\", not starting with \"_\" or \"-\"");
    }

    // Created only after the arguments are known to be good, and held until runCreate returns so
    // the application exists while the photo is decoded.
    const auto app = coreApplication();
    const std::string& photoPath = args[0];
    const std::string& out = args[1];
    QImage photo;
    try {
        // Only a PhotoRejected becomes a message; any other exception leaves runCreate.
        photo = readPhoto(QString::fromStdString(photoPath));
    } catch (const PhotoRejected& rejected) {
        return fail(photoPath + ": " + rejected.what());
    }
    const pixfmt::PixPicture picture =
        pictureFromPhoto(PreparedPhoto(photo), {*cells, *colours}, options["--id"], options["--title"]);
    const std::string text = pixfmt::formatPix(picture);

    // Written to a temporary file and renamed over OUT, so OUT is never half written.
    QSaveFile file(QString::fromStdString(out));
    // The checks short-circuit: a failed open skips the write, and a short write skips commit, so
    // OUT is replaced only after all bytes reached the temporary file.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return fail(out + ": cannot write the file");
    }
    std::cout << out << ": " << picture.width() << 'x' << picture.height() << ", " << picture.palette.size()
              << " colours, " << picture.cellCount() << " cells\n";
    return 0;
}

const CommandRegistrar registrar(
    "create",
    "  create PHOTO OUT.pix --cells 32|48|64 --colours 4..16 [--id ID] [--title TEXT]\n"
    "                            a picture to paint made from a photo\n",
    runCreate);

}  // namespace
}  // namespace tinterra::tool

/*
 * Checks pictures in the pix format: each FILE is read as UTF-8 and parsed with parsePix, and one
 * line per file gives either its size, frames, colours and cells or the reason it failed. Every
 * file is checked even after a failure, and the exit status is 1 if any file failed.
 */
#include <filesystem>
#include <iostream>

#include "command_registry.h"
#include "file_text.h"
#include "pixfmt/parser.h"

namespace tinterra::tool {
namespace {

int checkPictures(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        std::cout << file << ": ";
        // A folder is caught here first so it gets a clear message rather than a read error.
        if (std::filesystem::is_directory(file)) {
            std::cout << "cannot read the file: it is a folder\n";
            status = 1;
            continue;
        }
        const FileText content = readUtf8File(file);
        if (!content.text) {
            std::cout << content.problem << '\n';
            status = 1;
            continue;
        }
        try {
            // Parse failures are PixFormatException, whose text() is printed after the file name.
            const pixfmt::PixPicture picture = pixfmt::parsePix(*content.text);
            std::cout << "ok " << picture.width() << 'x' << picture.height() << ", " << picture.frames.size()
                      << " frames, " << picture.palette.size() << " colours, " << picture.cellCount()
                      << " cells\n";
        } catch (const pixfmt::PixFormatException& error) {
            std::cout << error.text() << '\n';
            status = 1;
        }
    }
    return status;
}

int runPix(const std::vector<std::string>& args) {
    // At least one FILE must follow "check".
    if (args.size() >= 2 && args[0] == "check") return checkPictures({args.begin() + 1, args.end()});
    std::cerr << "usage: tinterra-tool pix check FILE...\n";
    return 2;
}

const CommandRegistrar registrar("pix", "  pix check FILE...        check pictures in the pix format\n",
                                 runPix);

}  // namespace
}  // namespace tinterra::tool

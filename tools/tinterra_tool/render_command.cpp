/*
 * Implements the render command, which reads and parses a picture file, renders it to PNG bytes
 * and saves them. runRender picks renderPng or renderPage by the first argument. Each checks its
 * arguments before creating the Qt application and reading the picture, then hands the render task
 * to finish. finish drives the task through collect and a local event loop, writes the bytes, and
 * prints the image size. Exit code 2 means bad usage, 1 a read, render or write failure, and 0
 * success.
 */
#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTimer>
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/picture_print_mode.h"
#include "app/picture_renderer.h"
#include "command_registry.h"
#include "file_text.h"
#include "pixfmt/parser.h"

namespace tinterra::tool {
namespace {

constexpr const char* kUsage =
    "usage: tinterra-tool render png PIX OUT.png [--frame N]\n"
    "       tinterra-tool render page PIX empty|numbered|colour OUT.png [--finished]\n";

// A Qt application for the renderers' fonts and painting, offscreen unless the caller chose.
std::unique_ptr<QGuiApplication> guiApplication() {
    // Offscreen is set only when the variable is unset or empty, so a platform the caller chose
    // still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication requires argc and argv to stay valid for its whole
    // lifetime, and locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "tinterra-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Shared by finish and collect. finished lets finish skip the loop when the task completed before
// exec, since a quit sent before exec would not stop a later exec.
struct Rendered {
    bool finished = false;
    QByteArray bytes;
    std::string error;
    QEventLoop loop;
};

// A std::exception is turned into text instead of propagating, so finish can print it. finished is
// set before quit so both ways of waiting see the result.
QCoro::Task<> collect(QCoro::Task<QByteArray> task, std::shared_ptr<Rendered> rendered) {
    try {
        rendered->bytes = co_await task;
    } catch (const std::exception& error) {
        rendered->error = error.what();
    }
    rendered->finished = true;
    rendered->loop.quit();
}

// Each failure prints the path and a reason to stdout and returns nullopt. A folder is caught up
// front so it gets its own message.
std::optional<pixfmt::PixPicture> readPicture(const std::string& path) {
    if (std::filesystem::is_directory(path)) {
        std::cout << path << ": cannot read the file: it is a folder\n";
        return std::nullopt;
    }
    const FileText content = readUtf8File(path);
    if (!content.text) {
        std::cout << path << ": " << content.problem << '\n';
        return std::nullopt;
    }
    try {
        return pixfmt::parsePix(*content.text);
    } catch (const pixfmt::PixFormatException& error) {
        std::cout << path << ": " << error.text() << '\n';
        return std::nullopt;
    }
}

// Waits for the render, then writes the PNG whole (never a partial file) and prints its size.
int finish(QCoro::Task<QByteArray> task, const std::string& out) {
    auto rendered = std::make_shared<Rendered>();
    collect(std::move(task), rendered);
    if (!rendered->finished) rendered->loop.exec();
    if (!rendered->error.empty()) {
        std::cout << rendered->error << '\n';
        return 1;
    }
    // The image is decoded only to report its width and height; the bytes written are the render
    // output unchanged.
    const QImage image = QImage::fromData(rendered->bytes, "PNG");
    QSaveFile file(QString::fromStdString(out));
    // QSaveFile writes to a temporary file that commit moves into place, so a failed or short
    // write leaves any existing OUT.png as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(rendered->bytes) != rendered->bytes.size() ||
        !file.commit()) {
        std::cout << out << ": cannot write the file\n";
        return 1;
    }
    std::cout << image.width() << 'x' << image.height() << '\n';
    return 0;
}

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text and out-of-range values are rejected: "12" gives 12, while "12x" and "" give
    // nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int renderPng(const std::vector<std::string>& args) {
    int frame = 0;
    // args[0] is "png". {png, a.pix, out.png, --frame, 2} renders frame 2, exactly three args
    // render frame 0, and any other count is a usage error.
    if (args.size() == 5 && args[3] == "--frame") {
        const auto number = wholeNumber(args[4]);
        if (!number) {
            std::cerr << "tinterra-tool render png: --frame needs a whole number\n" << kUsage;
            return 2;
        }
        frame = *number;
    } else if (args.size() != 3) {
        std::cerr << kUsage;
        return 2;
    }
    const auto app = guiApplication();
    const auto picture = readPicture(args[1]);
    if (!picture) return 1;
    return finish(renderPicturePng(*picture, frame), args[2]);
}

int renderPage(const std::vector<std::string>& args) {
    // Valid forms are four args, or five with --finished last. Five args with any other last word
    // leave finished false and fail the size check.
    const bool finished = args.size() == 5 && args[4] == "--finished";
    const auto mode = args.size() >= 3 ? printModeFromName(args[2]) : std::nullopt;
    if ((args.size() != 4 && !finished) || !mode) {
        std::cerr << kUsage;
        return 2;
    }
    const auto app = guiApplication();
    const auto picture = readPicture(args[1]);
    if (!picture) return 1;
    return finish(renderPrintablePicture(*picture, *mode, finished), args[3]);
}

int runRender(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "png") return renderPng(args);
    if (!args.empty() && args[0] == "page") return renderPage(args);
    std::cerr << kUsage;
    return 2;
}

const CommandRegistrar registrar(
    "render",
    "  render png PIX OUT.png [--frame N]\n"
    "                            the finished artwork of a picture as PNG\n"
    "  render page PIX empty|numbered|colour OUT.png [--finished]\n"
    "                            a printable page with its colour guide as PNG\n",
    runRender);

}  // namespace
}  // namespace tinterra::tool

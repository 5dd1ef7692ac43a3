// Rendering a finished picture and a printable page of the largest size: drawing and PNG encoding
// apart, then the peak memory one printable page takes against its own RGBA bytes.
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string>

#include "app/picture_print_mode.h"
#include "app/picture_renderer.h"
#include "app/png_encoding.h"
#include "app/print_fonts.h"
#include "pixfmt/picture.h"

namespace tinterra {
namespace {

constexpr int largestSide = 512;
constexpr int pageColours = 36;
constexpr PicturePrintMode pageMode = PicturePrintMode::numbered;

// A side × side picture whose cells cycle through `colours` palette colours in short runs, so
// neighbouring cells differ as in real artwork.
pixfmt::PixPicture largePicture(int colours, int side = largestSide) {
    pixfmt::PixPicture picture;
    picture.id = "bench";
    picture.title = "Bench";
    for (int i = 0; i < colours; ++i) {
        const int shade = 0x10 + i * 6;
        picture.palette.push_back(
            QString::asprintf("#%02X%02X%02X", shade, 0xFF - shade, (shade * 3) & 0xFF).toStdString());
    }
    pixfmt::PixFrame frame;
    frame.width = side;
    frame.height = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            frame.cells.push_back(static_cast<std::uint8_t>(((x / 3) + (y / 5) * 7) % colours));
    picture.frames.push_back(std::move(frame));
    return picture;
}

const pixfmt::PixPicture& artwork() {
    static const pixfmt::PixPicture picture = largePicture(16);
    return picture;
}

const pixfmt::PixPicture& page() {
    static const pixfmt::PixPicture picture = largePicture(pageColours);
    return picture;
}

QCoro::Task<> collect(QCoro::Task<QByteArray> task, std::optional<QByteArray>& bytes, bool& done,
                      QEventLoop& loop) {
    try {
        bytes = co_await task;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rendering failed: %s\n", error.what());
    }
    done = true;
    loop.quit();
}

// Runs the event loop until the rendering ends (at most a minute); the bytes, or none on failure.
std::optional<QByteArray> await(QCoro::Task<QByteArray> task) {
    std::optional<QByteArray> bytes;
    bool done = false;
    QEventLoop loop;
    collect(std::move(task), bytes, done, loop);
    if (!done) {
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return bytes;
}

void reportImage(benchmark::State& state, const QImage& image) {
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}

void BM_DrawPicture(benchmark::State& state) {
    QImage image;
    for (auto _ : state) {
        image = drawPicture(artwork());
        benchmark::DoNotOptimize(image.constBits());
    }
    reportImage(state, image);
}
BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMillisecond);

void BM_EncodePicturePng(benchmark::State& state) {
    const QImage image = drawPicture(artwork());
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray png = encodePng(image);
        size = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    if (size == 0) state.SkipWithError("encoding gave nothing");
    state.counters["png_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodePicturePng)->Unit(benchmark::kMillisecond);

void BM_RenderPicturePng(benchmark::State& state) {
    for (auto _ : state) {
        const pixfmt::PixPicture& picture = artwork();
        const std::optional<QByteArray> png = await(renderPicturePng(picture, 0));
        if (!png) state.SkipWithError("rendering failed");
    }
}
BENCHMARK(BM_RenderPicturePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawPrintablePage(benchmark::State& state) {
    QImage image;
    for (auto _ : state) {
        image = drawPrintablePage(page(), pageMode, true);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportImage(state, image);
}
BENCHMARK(BM_DrawPrintablePage)->Unit(benchmark::kMillisecond);

void BM_EncodePrintablePage(benchmark::State& state) {
    const QImage image = drawPrintablePage(page(), pageMode, true);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray png = encodePng(image);
        size = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    if (size == 0) state.SkipWithError("encoding gave nothing");
    state.counters["png_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodePrintablePage)->Unit(benchmark::kMillisecond);

void BM_RenderPrintablePicture(benchmark::State& state) {
    for (auto _ : state) {
        const pixfmt::PixPicture& picture = page();
        const std::optional<QByteArray> png = await(renderPrintablePicture(picture, pageMode, true));
        if (!png) state.SkipWithError("rendering failed");
    }
}
BENCHMARK(BM_RenderPrintablePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// A field of /proc/self/status in kB, or -1.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// Restarts the peak resident count (VmHWM) from the current resident size.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// One printable page rendered from start to end in this fresh process: how far the resident
// memory peaks above where it stood, against the page's RGBA bytes (the target is at most 3×).
// Fonts, glyph caches and the worker pool are warmed up first with a small page so only the
// page's own memory is counted.
int reportPeakMemory() {
    const pixfmt::PixPicture small = largePicture(pageColours, 32);
    {
        const QImage warm = drawPrintablePage(small, pageMode, true);
        if (!await(renderPrintablePicture(small, pageMode, true))) return 1;
    }
    const pixfmt::PixPicture& picture = page();
    const QImage probe = drawPrintablePage(picture, pageMode, true);
    const double pageBytes = static_cast<double>(probe.width()) * probe.height() * 4;
    const int width = probe.width();
    const int height = probe.height();

    const long before = statusKilobytes("VmRSS");
    if (!resetPeakResident() || before < 0) {
        std::fprintf(stderr, "peak memory: /proc/self/clear_refs or VmRSS unavailable\n");
        return 1;
    }
    // The probe page is still held, as a caller's earlier page would be; only growth counts.
    const std::optional<QByteArray> png = await(renderPrintablePicture(picture, pageMode, true));
    const long peak = statusKilobytes("VmHWM");
    if (!png || peak < 0) return 1;
    const double growth = static_cast<double>(peak - before) * 1024;
    std::printf(
        "printable page %d x %d: RGBA %.1f MiB, PNG %.1f MiB, peak resident growth %.1f MiB = %.2f x "
        "RGBA (target <= 3.00)\n",
        width, height, pageBytes / 1048576, static_cast<double>(png->size()) / 1048576, growth / 1048576,
        growth / pageBytes);
    return 0;
}

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString fonts = qEnvironmentVariable("TINTERRA_BIN_DIR", QCoreApplication::applicationDirPath()) +
                          "/data/assets/fonts";
    if (!tinterra::loadPrintFonts(fonts)) {
        std::fprintf(stderr, "Roboto not found in %s\n", qPrintable(fonts));
        return 1;
    }
    // First, while the process is fresh, so earlier runs leave nothing behind in the heap.
    if (tinterra::reportPeakMemory() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Turning a phone photo into a picture against the floor of merely decoding it: the conversion
// (decode, averaging, quantising, clean-up) is printed beside its ratio to the decode alone, from
// the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "photo/photo_picture.h"

namespace tinterra {
namespace {

// The largest BM_PhotoToPicture / BM_DecodePhoto ratio that printRatio reports as met. For
// example, 180 ms against 100 ms gives 1.80x, which is met.
constexpr double kLimit = 2.0;

// A 12-megapixel photo-like image: smooth gradients, soft shapes and sensor noise, saved once as a
// JPEG of quality 90.
class PhotoFile {
public:
    PhotoFile() {
        QImage image(4000, 3000, QImage::Format_RGB32);
        std::uint32_t noise = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // A linear congruential step from a fixed seed, so the image is the same on every
                // run. The top four bits give 0..15, and subtracting 8 leaves grain in -8..7.
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                // sky runs from 0 at the top row to just under 1 at the bottom. Blue falls from
                // 220 towards 120 while red and green rise.
                const double sky = y / 3000.0;
                const int r = static_cast<int>(90 + 120 * sky + 30 * std::sin(x / 400.0)) + grain;
                const int g = static_cast<int>(140 + 60 * sky + 20 * std::cos(y / 300.0)) + grain;
                const int b = static_cast<int>(220 - 100 * sky) + grain;
                line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Four ellipses, each shaded from 130% lighter at its centre to 130% darker at a radius of
        // half its box width. The last one spans the full width over rows 2400 to 3000.
        const struct {
            QRectF box;
            QColor colour;
        } shapes[] = {{{600, 900, 1400, 1400}, QColor(200, 60, 40)},
                      {{2200, 1200, 1200, 1500}, QColor(60, 140, 60)},
                      {{1500, 300, 700, 500}, QColor(250, 220, 90)},
                      {{0, 2400, 4000, 600}, QColor(110, 80, 50)}};
        for (const auto& shape : shapes) {
            QRadialGradient shade(shape.box.center(), shape.box.width() / 2);
            shade.setColorAt(0, shape.colour.lighter(130));
            shade.setColorAt(1, shape.colour.darker(130));
            painter.setBrush(shade);
            painter.drawEllipse(shape.box);
        }
        // The painter must finish before the writer reads the image.
        painter.end();
        // The file sits in dir_, a temporary folder that is removed with the PhotoFile.
        path_ = dir_.filePath("photo.jpg");
        QImageWriter writer(path_, "jpeg");
        writer.setQuality(90);
        if (!writer.write(image)) std::cerr << "cannot write " << path_.toStdString() << '\n';
    }

    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Built on first use and kept for the whole process, so generating and encoding the 12-megapixel
// image happens once, outside every timed loop.
const PhotoFile& photoFile() {
    static const PhotoFile file;
    return file;
}

void BM_DecodePhoto(benchmark::State& state) {
    const QString& path = photoFile().path();
    for (auto _ : state) {
        // The decode alone, the denominator of the printed ratio.
        const QImage photo = readPhoto(path);
        benchmark::DoNotOptimize(photo.constBits());
    }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond);

// The full conversion including the decode, the numerator of the ratio.
void BM_PhotoToPicture(benchmark::State& state) {
    const QString& path = photoFile().path();
    for (auto _ : state) {
        const PreparedPhoto prepared(readPhoto(path));
        const pixfmt::PixPicture picture = pictureFromPhoto(prepared, {64, 16}, "my-bench", "Bench");
        benchmark::DoNotOptimize(picture.frames.front().cells.data());
    }
}
BENCHMARK(BM_PhotoToPicture)->Unit(benchmark::kMillisecond);

// The pieces after decoding, to see where the time goes.
void BM_PreparePhoto(benchmark::State& state) {
    // Decoded once, outside the loop, so only the preparation is timed.
    const QImage photo = readPhoto(photoFile().path());
    for (auto _ : state) {
        const PreparedPhoto prepared(photo);
        benchmark::DoNotOptimize(prepared.averaged(64).constBits());
    }
}
BENCHMARK(BM_PreparePhoto)->Unit(benchmark::kMillisecond);

void BM_PictureFromPrepared(benchmark::State& state) {
    const PreparedPhoto prepared(readPhoto(photoFile().path()));
    for (auto _ : state) {
        const pixfmt::PixPicture picture = pictureFromPhoto(prepared, {64, 16}, "my-bench", "Bench");
        benchmark::DoNotOptimize(picture.frames.front().cells.data());
    }
}
BENCHMARK(BM_PictureFromPrepared)->Unit(benchmark::kMillisecond);

// Passes everything to the reporter that --benchmark_format chose, and keeps each benchmark's
// time per iteration (the mean when repeated) for the ratio.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    // The reporter forwards to display and never deletes it.
    explicit RatioReporter(benchmark::BenchmarkReporter* display) : shown(display) {}

    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }

    // Keeps only error-free runs that are either single and unrepeated or the "mean" aggregate,
    // keyed by function name. With repetitions, the individual runs and the median and stddev are
    // therefore ignored. Every run is still forwarded unchanged.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            // Both benchmarks use milliseconds, so the ratio of their adjusted times is unit-free.
            if (single || mean) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        shown->ReportRuns(runs);
    }

    void Finalize() override { shown->Finalize(); }

    void printRatio(std::ostream& out) const {
        const auto decode = times.find("BM_DecodePhoto");
        const auto convert = times.find("BM_PhotoToPicture");
        // Prints nothing if either benchmark is absent, as when a filter left it out or it
        // reported an error.
        if (decode == times.end() || convert == times.end()) return;
        const double ratio = convert->second / decode->second;
        char line[160];
        std::snprintf(line, sizeof line, "\nBM_PhotoToPicture / BM_DecodePhoto: %.2fx (limit %.0fx) %s\n",
                      ratio, kLimit, ratio <= kLimit ? "met" : "MISSED");
        out << line;
    }

private:
    benchmark::BenchmarkReporter* shown;
    std::map<std::string, double> times;  // real time per iteration, in each benchmark's unit
};

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    // Sets offscreen only when the variable is unset or empty, before QGuiApplication reads it.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with exit code 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    tinterra::RatioReporter reporter(display);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Beside a table the ratio goes to the same output; beside JSON or CSV to the error output.
    const bool table = dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr;
    // Only the console reporter prints a table, so any other format sends the ratio to standard
    // error.
    reporter.printRatio(table ? std::cout : std::cerr);
    benchmark::Shutdown();
    return 0;
}

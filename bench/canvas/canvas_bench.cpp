// The cost of one frame of the paint screen's grid against the cost floor of any frame: one
// plain draw of a viewport-sized image. Each figure is printed beside its ratio to that floor,
// from the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "analytics/gameplay_counters.h"
#include "canvas/effects_controller.h"
#include "canvas/effects_painter.h"
#include "canvas/grid_painter.h"
#include "canvas/sprites.h"
#include "game/grid_model.h"
#include "game/paint_controller.h"
#include "game/view_transform.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "state/picture_progress.h"

namespace tinterra {
namespace {

constexpr int side = 512;
constexpr int colours = 24;
constexpr int wrongCells = 2000;
const QSize viewportSize(1280, 720);

// 512 x 512 cells in blocks of 24 colours.
std::shared_ptr<const pixfmt::PixPicture> bigPicture() {
    static const auto picture = [] {
        auto made = std::make_shared<pixfmt::PixPicture>();
        made->id = "bench";
        for (int colour = 0; colour < colours; ++colour)
            made->palette.push_back(QColor::fromHsv(colour * 15, 180, 90 + colour * 6).name().toStdString());
        pixfmt::PixFrame frame{side, side, std::vector<std::uint8_t>(side * side)};
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                frame.cells[row * side + column] =
                    static_cast<std::uint8_t>((column / 16 + 3 * (row / 16)) % colours);
        made->frames.push_back(std::move(frame));
        made->par = 600;
        return std::shared_ptr<const pixfmt::PixPicture>(made);
    }();
    return picture;
}

bool paintedAt(int column, int row) {
    return (column / 8 + row / 8) % 2 == 0;
}

// Half the cells painted in 8 x 8 blocks, and 2,000 unpainted cells wrongly painted.
PictureProgress halfPainted() {
    const auto& cells = bigPicture()->frames.front().cells;
    std::vector<std::uint8_t> painted(cells.size(), 0);
    std::vector<std::uint8_t> wrong(cells.size(), PictureProgress::noWrongColour);
    std::int64_t done = 0;
    int wrongLeft = wrongCells;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * side + column;
            if (paintedAt(column, row)) {
                painted[cell] = 1;
                ++done;
            } else if (wrongLeft > 0 && (column * 7 + row * 13) % 61 == 0) {
                wrong[cell] = static_cast<std::uint8_t>((cells[cell] + 1) % colours);
                --wrongLeft;
            }
        }
    }
    PictureProgress record;
    record.painted = Mask(std::move(painted));
    record.wrong = Mask(std::move(wrong));
    record.cellsDone = done;
    record.cellCount = side * side;
    record.mistakes = wrongCells - wrongLeft;
    return record;
}

const std::shared_ptr<const Sprites>& sprites() {
    static const auto built = std::make_shared<const Sprites>(buildSprites());
    return built;
}

// The paint screen's grid and effects on a 1280 x 720 viewport, on a manual clock.
struct PaintScene {
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    GameplayCounters counters = GameplayCounters::offline([this] { return clock.nowMs(); });
    PictureProgress record = halfPainted();
    PaintController ctrl{counters, bigPicture(), &record, clock};
    ViewTransform view{side, side, frames};
    GridModel model{*bigPicture(), ctrl};
    EffectsController effects{frames, &ctrl, &view};
    GridPainter grid{ctrl, view, model, &effects};
    EffectsPainter particles{effects};
    QImage screen{viewportSize, QImage::Format_RGB32};
    bool nudged = false;

    explicit PaintScene(std::optional<double> scale = std::nullopt) {
        const QPointF centre(side / 2.0, side / 2.0);
        std::optional<QPointF> offset;
        if (scale)
            offset = QPointF(viewportSize.width() / 2.0, viewportSize.height() / 2.0) - centre * *scale;
        view.setViewport(QSizeF(viewportSize), offset, scale);
        effects.setSparkle(false);
        grid.setSprites(sprites());
        particles.setSprites(sprites());
        screen.fill(Qt::black);
    }

    // As one frame of a pan: the view moves by about a pixel, so every visible cell is drawn anew.
    void pan() {
        view.gestureUpdate(QPointF(600, 300), QPointF(nudged ? 601 : 599, 300), 1);
        nudged = !nudged;
    }

    void drawGrid() {
        QPainter painter(&screen);
        grid.paint(painter, QSizeF(viewportSize));
    }

    void drawGridAndEffects() {
        QPainter painter(&screen);
        grid.paint(painter, QSizeF(viewportSize));
        particles.paint(painter);
    }

    // Paints the next unpainted cell in index order with its own colour.
    void paintNextCell() {
        do paintedLast = (paintedLast + 1) % (side * side);
        while (ctrl.painted()[static_cast<std::size_t>(paintedLast)]);
        ctrl.select(ctrl.target()[static_cast<std::size_t>(paintedLast)]);
        ctrl.strokeStart(paintedLast % side, paintedLast / side);
    }

    int paintedLast = 0;
};

void BM_ViewportBlit(benchmark::State& state) {
    QImage viewport(viewportSize, QImage::Format_RGB32);
    viewport.fill(QColor(200, 120, 40));
    QImage screen(viewportSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(0, 0, viewport);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ViewportBlit)->Unit(benchmark::kMicrosecond);

// The whole picture in view, about 1.35 pixels per cell: no numbers, no lines.
void BM_GridFrameFitted(benchmark::State& state) {
    PaintScene scene;
    for (auto _ : state) {
        scene.pan();
        scene.drawGrid();
        benchmark::DoNotOptimize(scene.screen.constBits());
    }
}
BENCHMARK(BM_GridFrameFitted)->Unit(benchmark::kMicrosecond);

// 30 pixels per cell: about 1,000 cells in view with their numbers and grid lines.
void BM_GridFrameNumbers(benchmark::State& state) {
    PaintScene scene(30.0);
    for (auto _ : state) {
        scene.pan();
        scene.drawGrid();
        benchmark::DoNotOptimize(scene.screen.constBits());
    }
}
BENCHMARK(BM_GridFrameNumbers)->Unit(benchmark::kMicrosecond);

// Fitted, with 60 cells popping, the finder's ring, their sparks and labels, and a burst: 300
// particles in all.
void BM_GridFrameEffects(benchmark::State& state) {
    PaintScene scene;
    for (int paint = 0; paint < 60; ++paint) scene.paintNextCell();
    scene.ctrl.findNext(side / 2.0, side / 2.0);
    const int sparks = static_cast<int>(scene.effects.particles().size());
    scene.effects.burst(QPointF(640, 360), QColor(255, 200, 60), 300 - sparks - 1, 260);
    scene.clock.advanceMs(100);  // the animations half way
    scene.frames.deliverFrame();
    if (scene.effects.particles().size() != 300 || scene.ctrl.recentFx().size() != 60)
        state.SkipWithError("the scene does not hold 300 particles and 60 cell effects");
    for (auto _ : state) {
        scene.pan();
        scene.drawGridAndEffects();
        benchmark::DoNotOptimize(scene.screen.constBits());
    }
}
BENCHMARK(BM_GridFrameEffects)->Unit(benchmark::kMicrosecond);

// Fitted and still: one more cell painted since the last frame, then the frame, every 16 ms
// (so about 26 cells pop at any time).
void BM_GridFrameAfterOnePaint(benchmark::State& state) {
    PaintScene scene;
    scene.ctrl.onEvent = nullptr;  // no flying effects here
    scene.drawGrid();
    for (auto _ : state) {
        if (scene.ctrl.cellsDone() >= side * side - 1) {
            state.SkipWithError("ran out of cells to paint");
            break;
        }
        scene.paintNextCell();
        scene.clock.advanceMs(16);
        scene.drawGrid();
        benchmark::DoNotOptimize(scene.screen.constBits());
    }
}
BENCHMARK(BM_GridFrameAfterOnePaint)->Unit(benchmark::kMicrosecond);

// Passes everything to the reporter that --benchmark_format chose, and keeps each benchmark's
// time per iteration (the mean when repeated) for the ratios.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(benchmark::BenchmarkReporter* display) : shown(display) {}

    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (single || mean)
                times[run.run_name.function_name] = {run.GetAdjustedRealTime() * toMicros(run.time_unit),
                                                     run.GetAdjustedCPUTime() * toMicros(run.time_unit)};
        }
        shown->ReportRuns(runs);
    }

    void Finalize() override { shown->Finalize(); }

    void printRatios(std::ostream& out) const {
        const auto floor = times.find("BM_ViewportBlit");
        if (floor == times.end()) return;
        const std::map<std::string, double> limits{{"BM_GridFrameFitted", 4},
                                                   {"BM_GridFrameNumbers", 4},
                                                   {"BM_GridFrameEffects", 6},
                                                   {"BM_GridFrameAfterOnePaint", 4}};
        char line[160];
        std::snprintf(line, sizeof line, "\n%-28s %10s %8s %10s %8s %6s\n", "Against one viewport blit",
                      "real us", "x blit", "CPU us", "x blit", "limit");
        out << line;
        for (const auto& [name, limit] : limits) {
            const auto found = times.find(name);
            if (found == times.end()) continue;
            const Time& time = found->second;
            const double ratio = time.cpu / floor->second.cpu;
            std::snprintf(line, sizeof line, "%-28s %10.1f %8.2f %10.1f %8.2f %5.0fx %s\n", name.c_str(),
                          time.real, time.real / floor->second.real, time.cpu, ratio, limit,
                          ratio <= limit ? "met" : "MISSED");
            out << line;
        }
        std::snprintf(line, sizeof line, "%-28s %10.1f %8s %10.1f\n", "BM_ViewportBlit", floor->second.real,
                      "", floor->second.cpu);
        out << line;
    }

private:
    static double toMicros(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e6;
            case benchmark::kMillisecond:
                return 1e3;
            case benchmark::kMicrosecond:
                return 1;
            case benchmark::kNanosecond:
                break;
        }
        return 1e-3;
    }

    struct Time {
        double real;
        double cpu;
    };
    benchmark::BenchmarkReporter* shown;
    std::map<std::string, Time> times;
};

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    // Fonts and images need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    tinterra::RatioReporter reporter(display);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Beside a table the ratios go to the same output; beside JSON or CSV they go to the error
    // output, so that the machine-readable output stays whole.
    const bool table = dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr;
    reporter.printRatios(table ? std::cout : std::cerr);
    benchmark::Shutdown();
    return 0;
}

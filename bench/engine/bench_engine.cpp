// Painting engine speed, each figure beside its ratio to touching every cell once, and the bucket
// fill beside the plainest flood fill of the same region.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analytics/gameplay_counters.h"
#include "game/paint_controller.h"
#include "platform/clock.h"
#include "state/picture_progress.h"

namespace tinterra {
namespace {

constexpr int kSide = 512;
constexpr int kCells = kSide * kSide;

std::shared_ptr<const pixfmt::PixPicture> solidPicture() {
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = "bench";
    picture->palette = {"#FF6B6B", "#4ECDC4"};
    picture->frames.push_back(pixfmt::PixFrame{kSide, kSide, std::vector<std::uint8_t>(kCells, 0)});
    picture->par = 600;
    return picture;
}

GameplayCounters& counters() {
    static GameplayCounters instance =
        GameplayCounters::offline([] { return SystemClock::instance().nowMs(); });
    return instance;
}

// The baseline: read and write each of the 262,144 cells once.
void BM_TouchCells262144(benchmark::State& state) {
    const std::vector<std::uint8_t> target(kCells, 0);
    std::vector<std::uint8_t> painted(kCells, 0);
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell) painted[cell] = target[cell] == 0 ? 1 : 0;
        benchmark::DoNotOptimize(painted.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TouchCells262144);

// The same cell by cell: the compiler may not batch the cells into vector operations, as no
// per-cell game rule could be. Printed for comparison beside the baseline above.
void BM_TouchCellsOneByOne262144(benchmark::State& state) {
    const std::vector<std::uint8_t> target(kCells, 0);
    std::vector<std::uint8_t> painted(kCells, 0);
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell) {
            painted[cell] = target[cell] == 0 ? 1 : 0;
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(painted.data());
    }
}
BENCHMARK(BM_TouchCellsOneByOne262144);

// The plainest flood fill of the same region as the bucket fill below: a queue of cell indices, a
// visited byte per cell and the four neighbours, with the grid's width known only at run time as
// for any picture. The queue ends up holding the region in fill order. Like the controller, it
// gets fresh memory, made ready outside the timing, for every fill, so both start as cold.
void BM_PlainFloodFill262144(benchmark::State& state) {
    const auto picture = solidPicture();
    const std::vector<std::uint8_t>& target = picture->frames.front().cells;
    int width = picture->width();
    benchmark::DoNotOptimize(width);
    const int cells = static_cast<int>(target.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> visited(target.size(), 0);
        std::vector<int> queue(target.size(), 0);
        state.ResumeTiming();
        const std::uint8_t colour = target[0];
        std::size_t head = 0;
        std::size_t tail = 0;
        const auto visit = [&](int cell) {
            if (visited[static_cast<std::size_t>(cell)] || target[static_cast<std::size_t>(cell)] != colour)
                return;
            visited[static_cast<std::size_t>(cell)] = 1;
            queue[tail++] = cell;
        };
        visit(0);
        while (head < tail) {
            const int cell = queue[head++];
            const int column = cell % width;
            if (column > 0) visit(cell - 1);
            if (column + 1 < width) visit(cell + 1);
            if (cell >= width) visit(cell - width);
            if (cell + width < cells) visit(cell + width);
        }
        benchmark::DoNotOptimize(queue.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (tail != static_cast<std::size_t>(cells))
            state.SkipWithError("the fill did not cover the picture");
        visited = {};
        queue = {};
        state.ResumeTiming();
    }
}

// The two fills are compared by the medians of several repetitions, which main() interleaves at
// random: a busy moment of a machine shared with other work then falls on both alike.
constexpr int kFillRepetitions = 9;
BENCHMARK(BM_PlainFloodFill262144)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kFillRepetitions)
    ->ReportAggregatesOnly(true);

// What the paint screen hangs on a controller, done the same way: the effects' reaction to the
// events (sparks from up to 24 random cells of a fill and one label from its middle cell, four
// sparks and a label per painted cell) and an observer that reads the per-colour counts the way
// the palette bar does after every change.
class ScreenListeners {
public:
    explicit ScreenListeners(PaintController& controller) : ctrl(controller) {
        ctrl.onEvent = [this](const PaintEvent& event) { std::visit(*this, event); };
        QObject::connect(&ctrl, &PaintController::changed, [this] {
            for (std::size_t colour = 0; colour < ctrl.cellsPerColour().size(); ++colour)
                completed += ctrl.paintedPerColour()[colour] >= ctrl.cellsPerColour()[colour];
        });
    }

    void operator()(const BucketFilled& fill) {
        const std::size_t size = fill.cells.size();
        for (std::size_t spark = 0; spark < std::min<std::size_t>(size, 24); ++spark)
            sparkAt(fill.cells[random() % size], 2);
        sparkAt(fill.cells[size / 2], 1);
    }
    void operator()(const CellPainted& painted) { sparkAt(painted.cell, 5); }
    template <typename Other>
    void operator()(const Other&) {}

    std::size_t particles() const { return sparks.size(); }
    int completionsSeen() const { return completed; }

private:
    void sparkAt(int cell, int count) {
        const float x = static_cast<float>(cell % ctrl.width()) + 0.5f;
        const float y = static_cast<float>(cell / ctrl.width()) + 0.5f;
        for (int i = 0; i < count; ++i) sparks.emplace_back(x, y);
    }

    PaintController& ctrl;
    std::minstd_rand random;
    std::vector<std::pair<float, float>> sparks;
    int completed = 0;
};

// One bucket fill of the whole 512 x 512 one-colour region, with the screen's listeners hung on
// the controller; a fresh controller per iteration.
void BM_BucketFill262144(benchmark::State& state) {
    const auto picture = solidPicture();
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = std::make_unique<PaintController>(counters(), picture);
        controller->setTool(Tool::bucket);
        ScreenListeners listeners(*controller);
        state.ResumeTiming();
        controller->strokeStart(0, 0);
        state.PauseTiming();
        // The fill completes both colours (the second has no cells): 24 pairs of sparks, a label.
        if (controller->cellsDone() != kCells || listeners.particles() != 49 ||
            listeners.completionsSeen() != 2)
            state.SkipWithError("the fill did not cover the picture or its listeners missed it");
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BucketFill262144)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kFillRepetitions)
    ->ReportAggregatesOnly(true);

// A brush press and one drag across a row of 512 cells.
void BM_BrushStroke512(benchmark::State& state) {
    const auto picture = solidPicture();
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = std::make_unique<PaintController>(counters(), picture);
        state.ResumeTiming();
        controller->strokeStart(0, 100);
        controller->strokeMove(0.5, 100.5, 511.5, 100.5);
        state.PauseTiming();
        if (controller->cellsDone() != kSide) state.SkipWithError("the stroke did not paint the row");
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BrushStroke512)->Unit(benchmark::kMicrosecond);

// findNext over an unpainted 512 x 512 colour, from the centre.
void BM_FindNext262144(benchmark::State& state) {
    PaintController controller(counters(), solidPicture());
    for (auto _ : state) benchmark::DoNotOptimize(controller.findNext(256.3, 255.8));
}
BENCHMARK(BM_FindNext262144)->Unit(benchmark::kMicrosecond);

// Construction with the restore of a 512 x 512 record, every other cell painted.
void BM_RestoreConstruction262144(benchmark::State& state) {
    const auto picture = solidPicture();
    PaintController painter(counters(), picture);
    for (int row = 0; row < kSide; ++row)
        for (int column = row % 2; column < kSide; column += 2) painter.strokeStart(column, row);
    const PictureProgress record = painter.toProgress();
    for (auto _ : state) {
        PaintController restored(counters(), picture, &record);
        benchmark::DoNotOptimize(restored.cellsDone());
    }
}
BENCHMARK(BM_RestoreConstruction262144)->Unit(benchmark::kMicrosecond);

// Hands every run to the reporter that --benchmark_format chose and keeps its times, so that the
// ratios can be printed after the runs. They go to the error stream, which keeps a JSON or CSV
// report on the output stream whole; --benchmark_out writes its own file as usual.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    RatioReporter() : display(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display->ReportContext(context); }

    // With --benchmark_repetitions the median of the repetitions stands for the figure, as the
    // steadiest on a machine shared with other work.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median) medians.insert(name);
            if (median || (run.run_type == Run::RT_Iteration && !medians.contains(name)))
                times[name] = {run.GetAdjustedRealTime() * toNanos(run.time_unit),
                               run.GetAdjustedCPUTime() * toNanos(run.time_unit)};
        }
        display->ReportRuns(runs);
    }

    void Finalize() override { display->Finalize(); }

    // Ratios of real time and of CPU time; on a shared machine the CPU figures are the steadier.
    void printRatios() const {
        const auto baseline = times.find("BM_TouchCells262144");
        if (baseline != times.end()) {
            const Time base = baseline->second;
            std::fprintf(stderr, "\n%-32s %12s %10s %12s %10s\n", "Figure", "Real (us)", "x base", "CPU (us)",
                         "x base");
            for (const auto& [name, time] : times)
                std::fprintf(stderr, "%-32s %12.1f %10.1f %12.1f %10.1f\n", name.c_str(), time.real / 1000,
                             time.real / base.real, time.cpu / 1000, time.cpu / base.cpu);
        }
        const auto fill = times.find("BM_BucketFill262144");
        if (fill == times.end()) return;
        const auto oneByOne = times.find("BM_TouchCellsOneByOne262144");
        if (oneByOne != times.end())
            std::fprintf(stderr, "Bucket fill against touching the cells one by one (CPU time): %.2fx\n",
                         fill->second.cpu / oneByOne->second.cpu);
        const auto plain = times.find("BM_PlainFloodFill262144");
        if (plain != times.end()) {
            const double ratio = fill->second.cpu / plain->second.cpu;
            std::fprintf(stderr,
                         "Bucket fill against the plain flood fill (CPU time): %.2fx, target 1.5x %s\n",
                         ratio, ratio <= 1.5 ? "met" : "missed");
        }
    }

private:
    static double toNanos(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kNanosecond:
                break;
        }
        return 1;
    }

    struct Time {
        double real;
        double cpu;
    };
    std::unique_ptr<benchmark::BenchmarkReporter> display;
    std::map<std::string, Time> times;
    std::set<std::string> medians;
};

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!chosen) args.insert(args.begin() + 1, interleave);  // a choice on the command line wins
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tinterra::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

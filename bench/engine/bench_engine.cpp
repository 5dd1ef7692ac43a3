// Painting engine speed, each figure beside its ratio to touching every cell once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

// One bucket fill of the whole 512 x 512 one-colour region; a fresh controller per iteration.
void BM_BucketFill262144(benchmark::State& state) {
    const auto picture = solidPicture();
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = std::make_unique<PaintController>(counters(), picture);
        controller->setTool(Tool::bucket);
        state.ResumeTiming();
        controller->strokeStart(0, 0);
        state.PauseTiming();
        if (controller->cellsDone() != kCells) state.SkipWithError("the fill did not cover the picture");
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BucketFill262144)->Unit(benchmark::kMicrosecond);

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

// Keeps every run's time so the ratios can be printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = {run.GetAdjustedRealTime() * toNanos(run.time_unit),
                                               run.GetAdjustedCPUTime() * toNanos(run.time_unit)};
        ConsoleReporter::ReportRuns(runs);
    }

    // Ratios of real time and of CPU time; on a shared machine the CPU figures are the steadier.
    void printRatios() const {
        const auto baseline = times.find("BM_TouchCells262144");
        if (baseline == times.end()) return;
        const Time base = baseline->second;
        std::printf("\n%-32s %12s %10s %12s %10s\n", "Figure", "Real (us)", "x base", "CPU (us)", "x base");
        for (const auto& [name, time] : times)
            std::printf("%-32s %12.1f %10.1f %12.1f %10.1f\n", name.c_str(), time.real / 1000,
                        time.real / base.real, time.cpu / 1000, time.cpu / base.cpu);
        const auto fill = times.find("BM_BucketFill262144");
        if (fill == times.end()) return;
        std::printf("Bucket fill target (within 10x the baseline, CPU time): %s\n",
                    fill->second.cpu <= 10 * base.cpu ? "met" : "missed");
        const auto oneByOne = times.find("BM_TouchCellsOneByOne262144");
        if (oneByOne != times.end())
            std::printf("Bucket fill against touching the cells one by one (CPU time): %.1fx\n",
                        fill->second.cpu / oneByOne->second.cpu);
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
    std::map<std::string, Time> times;
};

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tinterra::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

// Parsing the largest picture text the limits allow, against copying the same bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pixfmt/parser.h"

namespace {

constexpr int kSide = 512;
constexpr int kFrames = 64;  // 512 x 512 x 64 is exactly the total cell limit

// 512 x 512 cells, 64 frames, 36 colours; cells vary from cell to cell and from frame to frame
// so the parser cannot profit from repeated rows. About 17 MB.
const std::string& largestText() {
    static const std::string text = [] {
        const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz.";
        std::string palette;
        for (int i = 0; i < 36; ++i) palette += (i ? " #" : "#") + std::string(3, "0369cf"[i % 6]) + "A0F";
        std::string out = "PIX 1\nid largest\ntitle Largest\ncategory bench\nsize 512 512\npalette " +
                          palette + "\nframes " + std::to_string(kFrames) + "\nfps 12\npar 600\n";
        out.reserve(static_cast<std::size_t>(kFrames) * kSide * (kSide + 1) + kFrames + 1024);
        std::uint32_t state = 12345;
        for (int frame = 0; frame < kFrames; ++frame) {
            out += '\n';
            for (int row = 0; row < kSide; ++row) {
                for (int column = 0; column < kSide; ++column) {
                    state = state * 1664525u + 1013904223u;
                    out += digits[(state >> 16) % 37];
                }
                out += '\n';
            }
        }
        return out;
    }();
    return text;
}

void BM_ParseLargest(benchmark::State& state) {
    const std::string& text = largestText();
    try {
        const pixfmt::PixPicture picture = pixfmt::parsePix(text);
        if (picture.frames.size() != kFrames) state.SkipWithError("wrong number of frames");
    } catch (const pixfmt::PixFormatException& error) {
        state.SkipWithError(error.text().c_str());
        return;
    }
    for (auto _ : state) {
        pixfmt::PixPicture picture = pixfmt::parsePix(text);
        benchmark::DoNotOptimize(picture.frames.back().cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseLargest)->Unit(benchmark::kMillisecond);

void BM_MemcpyLargest(benchmark::State& state) {
    const std::string& text = largestText();
    std::vector<char> copy(text.size());
    std::memcpy(copy.data(), text.data(), text.size());  // the pages are in place before timing
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MemcpyLargest)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the time per iteration of each benchmark (the mean when repeated),
// so the ratio of one run can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if ((single || mean) && !run.error_occurred) {
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The game parses into a heap that is already in use. Without this, glibc hands each 256 KB
    // frame back to the kernel when the picture is freed, and every iteration would measure the
    // kernel mapping 16 MB of fresh pages, which the copy into its reused buffer never pays.
    // Pass --cold-heap to measure that case too.
    bool coldHeap = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--cold-heap") {
            coldHeap = true;
            for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
            --argc;
            break;
        }
    }
    if (!coldHeap) {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto parse = reporter.times.find("BM_ParseLargest");
    const auto copy = reporter.times.find("BM_MemcpyLargest");
    if (parse != reporter.times.end() && copy != reporter.times.end() && copy->second.cpu > 0 &&
        copy->second.real > 0) {
        std::cout << "ratio parse/memcpy: " << parse->second.cpu / copy->second.cpu << " by CPU time, "
                  << parse->second.real / copy->second.real << " by wall time (target: at most 10"
                  << (coldHeap ? ", cold heap" : "") << ")\n";
    }
    return 0;
}

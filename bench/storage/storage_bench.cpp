// Mask text encoding and decoding at the largest size, and writing a realistic save.
#include <benchmark/benchmark.h>

#include <random>

#include "state/json_fields.h"
#include "state/mask_codec.h"
#include "state/progress_state.h"

namespace tinterra {
namespace {

// 1024 × 1024 cells. All four mask benchmarks use this count, so their text sizes and rates
// compare directly.
constexpr std::size_t largestMask = 1'048'576;

// Mostly painted in long stretches: the run form.
Mask stretchesMask(std::size_t cells) {
    // The first half is one unbroken painted stretch. After that, only every 4096th cell is
    // painted. At 1'048'576 cells that gives 524'288 painted cells in a row, then 128 lone cells
    // at 524'288, 528'384 and so on.
    std::vector<std::uint8_t> bytes(cells, 0);
    for (std::size_t i = 0; i < cells / 2; ++i) bytes[i] = 1;
    for (std::size_t i = cells / 2; i < cells; i += 4096) bytes[i] = 1;
    return Mask(std::move(bytes));
}

// Scattered cells: the plain form.
Mask scatteredMask(std::size_t cells, std::uint32_t seed) {
    // The seed is fixed, so every run and both plain benchmarks get the same mask. Each cell is 0
    // or 1 independently, which keeps runs short.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(cells);
    for (auto& cell : bytes) cell = static_cast<std::uint8_t>(random() % 2);
    return Mask(std::move(bytes));
}

// Painting goes colour region by colour region: runs of a few to a few dozen cells.
Mask regionsMask(std::size_t cells, double paintedShare, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(cells, 0);
    // Run lengths are drawn evenly from 1 to 40. Each run is painted with probability
    // paintedShare. Neighbouring runs that draw the same value join into a longer one.
    std::uniform_int_distribution<std::size_t> runLength(1, 40);
    std::bernoulli_distribution painted(paintedShare);
    for (std::size_t i = 0; i < cells;) {
        // The last run is clipped to what is left, so the loop ends exactly at cells. For example,
        // with 10 cells, i = 8 and a drawn length of 30, the run is 2 cells long.
        const std::size_t length = std::min(runLength(random), cells - i);
        const std::uint8_t value = painted(random) ? 1 : 0;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), length, value);
        i += length;
    }
    return Mask(std::move(bytes));
}

void encodeBench(benchmark::State& state, const Mask& mask) {
    // The mask never changes, so every iteration gives the same text. The size kept from the last
    // iteration stands for all of them.
    std::size_t textSize = 0;
    for (auto _ : state) {
        const std::string text = encodeMask(mask);
        textSize = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(textSize);
    // Throughput counts mask cells, not text bytes. Encode and decode rates are therefore measured
    // against the same base.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mask.size()));
}

void decodeBench(benchmark::State& state, const Mask& mask) {
    // The text is encoded once, before the loop, so only decodeMask is timed.
    const std::string text = encodeMask(mask);
    for (auto _ : state) {
        const Mask decoded = decodeMask(text);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mask.size()));
}

void BM_EncodeMaskRuns(benchmark::State& state) {
    // The mask is built before the state loop starts, so building it is not part of the timed
    // work.
    encodeBench(state, stretchesMask(largestMask));
}
void BM_DecodeMaskRuns(benchmark::State& state) {
    decodeBench(state, stretchesMask(largestMask));
}
void BM_EncodeMaskPlain(benchmark::State& state) {
    encodeBench(state, scatteredMask(largestMask, 1));
}
void BM_DecodeMaskPlain(benchmark::State& state) {
    decodeBench(state, scatteredMask(largestMask, 1));
}
BENCHMARK(BM_EncodeMaskRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMaskRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeMaskPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMaskPlain)->Unit(benchmark::kMillisecond);

// 150 pictures from 32 x 32 to 512 x 512: a third untouched after a replay, a third finished,
// a third in progress with regions painted and a few wrong cells.
ProgressState realisticProgress() {
    // A fixed seed makes every run build the same save.
    std::mt19937 random(150);
    const std::vector<std::size_t> sides = {32, 48, 64, 96, 128, 160, 192, 256, 320, 384, 448, 512};
    ProgressState progress;
    for (int i = 0; i < 150; ++i) {
        // The twelve sides repeat in order. For example, i = 13 gives side 48.
        const std::size_t side = sides[static_cast<std::size_t>(i) % sides.size()];
        const std::size_t cells = side * side;
        PictureProgress record;
        record.cellCount = static_cast<std::int64_t>(cells);
        switch (i % 3) {
            case 0:
                record.painted = Mask::filled(cells, 0);
                // Every cell of the wrong mask is 255. Only the in-progress case below sets other
                // values.
                record.wrong = Mask::filled(cells, 255);
                record.timesFinished = 1;
                record.bestStars = 2;
                break;
            case 1:
                record.painted = Mask::filled(cells, 1);
                record.wrong = Mask::filled(cells, 255);
                record.cellsDone = record.cellCount;
                // timesFinished cycles from 1 to 4 with i, and bestTime grows by one second per
                // picture.
                record.timesFinished = 1 + i % 4;
                record.bestStars = 3;
                record.bestTimeMs = 60'000 + i * 1000;
                break;
            default: {
                record.painted = regionsMask(cells, 0.5, random);
                std::vector<std::uint8_t> wrong(cells, 255);
                // The mask gets cells / 200 writes, each a value below 36 at a random cell. The
                // same cell can be hit twice. A 64 × 64 picture gets 20 writes.
                for (std::size_t w = 0; w < cells / 200; ++w)
                    wrong[random() % cells] = static_cast<std::uint8_t>(random() % 36);
                record.wrong = Mask(std::move(wrong));
                // regionsMask only writes 0 or 1, so counting the 1s gives the painted cells.
                record.cellsDone = std::count(record.painted.view().begin(), record.painted.view().end(), 1);
                record.elapsedMs = 30'000 + i;
                record.viewScale = 18.5;
                record.viewOffsetX = -120.25;
                record.viewOffsetY = 40.0;
            }
        }
        record.fingerprint = "fp-" + std::to_string(i);
        record.runId = "1765900000000000-" + std::to_string(i);
        // emplace_back keeps the order of creation. The last record is therefore "picture-149",
        // which becomes lastPlayedId.
        progress.byId.emplace_back("picture-" + std::to_string(i), std::move(record));
    }
    progress.lastPlayedId = progress.byId.back().first;
    progress.countDate = "2026-01-05";
    progress.dailyDoneOn = "2026-01-05";
    progress.streak = 3;
    progress.longestStreak = 9;
    progress.bonusStars = 12;
    return progress;
}

// What a save costs: the progress to JSON, the section copy that `update` makes, and the
// encoding of the whole file that the write step makes.
void BM_SerialiseRealisticSave(benchmark::State& state) {
    const ProgressState progress = realisticProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The progress is built once, outside the loop. Each iteration serialises it, then dumps
        // and parses the result to stand for the copy. The copy is then wrapped in the file's
        // envelope.
        const Json section = progress.toJson();
        const Json copy = Json::parse(section.dump());
        const std::string text = "{\"version\":1,\"sections\":{\"progress\":" + copy.dump() + "}}";
        // The counter reports the size of the whole file text, envelope included.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseRealisticSave)->Unit(benchmark::kMillisecond);

// Reading it back at open: parse and validate every record.
void BM_LoadRealisticSave(benchmark::State& state) {
    // This is only the progress section, without the file envelope. Each iteration times parsing
    // plus validation through fromJson.
    const std::string text = realisticProgress().toJson().dump();
    for (auto _ : state) {
        const ProgressState progress = ProgressState::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(progress.byId.data());
    }
    state.counters["json_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadRealisticSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinterra

BENCHMARK_MAIN();

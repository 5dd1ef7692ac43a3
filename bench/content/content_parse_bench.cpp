// Parsing content from the service at the limits: the largest manifest and batch that the
// limits still let through (a key flood in every object, nesting to the depth limit), against
// a plain 1 MB manifest of ordinary records. Prints the worst time per megabyte as a ratio of
// the plain one's.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "catalogue/content_rules.h"

namespace tinterra {
namespace {

std::string keys(int from, int count) {
    std::string text;
    char key[32];
    for (int index = from; index < from + count; ++index) {
        std::snprintf(key, sizeof key, ",\"k%04d\":0", index);
        text += key;
    }
    return text;
}

// Manifest entries until the text would pass `limit`; `extra` adds members to every entry.
QByteArray manifestOf(std::int64_t limit, const std::string& extra) {
    std::string text = "{\"version\":1,\"batches\":[";
    char entry[160];
    for (int index = 0;; ++index) {
        std::snprintf(entry, sizeof entry,
                      "%s{\"id\":\"2026-01-01-b%05d\",\"count\":24,\"sha\":\"%016x%016x\"", index ? "," : "",
                      index, static_cast<unsigned>(index) * 7919u, static_cast<unsigned>(index) * 104729u);
        const std::string next = entry + extra + "}";
        if (static_cast<std::int64_t>(text.size() + next.size() + 2) > limit) break;
        text += next;
    }
    return QByteArray::fromStdString(text + "]}");
}

// An ordinary record with as many more members as the limit allows, or nested to its depth.
std::string record(int index, const std::string& extra) {
    return "{\"id\":\"p" + std::to_string(index) +
           "\",\"title\":\"A picture\",\"category\":\"cute\",\"tags\":[\"cat\",\"easy\"],\"width\":32,"
           "\"height\":32,\"colours\":8,\"cells\":1000,\"frames\":1,\"fps\":0,\"animated\":false,\"par\":300,"
           "\"replacesId\":null" +
           extra + "}";
}

QByteArray batchOf(std::int64_t limit, const std::string& extra) {
    std::string text = "{\"id\":\"2026-01-01\",\"pictures\":[";
    for (int index = 0;; ++index) {
        const std::string next = (index ? "," : "") + record(index, extra);
        if (static_cast<std::int64_t>(text.size() + next.size() + 2) > limit) break;
        text += next;
    }
    return QByteArray::fromStdString(text + "]}");
}

// Nested arrays to the depth limit below an entry (which is itself three levels down).
std::string nested() {
    const int depth = content::kContentJsonLimits.maxDepth - 3;
    return ",\"x\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

const std::string kFlood = keys(0, static_cast<int>(content::kContentJsonLimits.maxObjectMembers) - 3);
const std::string kRecordFlood = keys(0, static_cast<int>(content::kContentJsonLimits.maxObjectMembers) - 13);

void parseBench(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        const Json parsed = content::parseJsonObject(bytes, "bad");
        benchmark::DoNotOptimize(parsed.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_PlainManifest(benchmark::State& state) {
    parseBench(state, manifestOf(content::kManifestLimit, ""));
}
void BM_ManifestKeyFlood(benchmark::State& state) {
    parseBench(state, manifestOf(content::kManifestLimit, kFlood));
}
void BM_ManifestNested(benchmark::State& state) {
    parseBench(state, manifestOf(content::kManifestLimit, nested()));
}
void BM_BatchKeyFlood(benchmark::State& state) {
    parseBench(state, batchOf(content::kBatchLimit, kRecordFlood));
}
void BM_BatchNested(benchmark::State& state) {
    parseBench(state, batchOf(content::kBatchLimit, nested()));
}
// Parse and check of a 1 MB manifest that passes the check: entries with 300 members each.
void BM_ManifestKeyFloodChecked(benchmark::State& state) {
    const std::string extra = keys(0, 300);
    const QByteArray bytes = manifestOf(content::kManifestLimit, extra);
    for (auto _ : state) {
        const Json parsed = content::parseJsonObject(bytes, "bad");
        benchmark::DoNotOptimize(content::checkManifest(parsed).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}
// For comparison: the ordinary parser into ordered objects, which searches every object for each
// new key (not used on content any more).
void BM_OrderedParserManifestKeyFlood(benchmark::State& state) {
    const QByteArray bytes = manifestOf(content::kManifestLimit, kFlood);
    for (auto _ : state) {
        const Json parsed = Json::parse(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(parsed.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PlainManifest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestKeyFlood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchKeyFlood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestKeyFloodChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderedParserManifestKeyFlood)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the bytes per second of each benchmark, so the ratios of one run can
// be printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (!run.error_occurred && rate != run.counters.end())
                bytesPerSecond[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> bytesPerSecond;
};

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tinterra::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& rates = reporter.bytesPerSecond;
    const auto plain = rates.find("BM_PlainManifest");
    if (plain == rates.end() || plain->second <= 0) return 0;
    double worst = 0;
    for (const char* name : {"BM_ManifestKeyFlood", "BM_ManifestNested", "BM_BatchKeyFlood", "BM_BatchNested",
                             "BM_ManifestKeyFloodChecked", "BM_OrderedParserManifestKeyFlood"}) {
        const auto found = rates.find(name);
        if (found == rates.end() || found->second <= 0) continue;
        const double ratio = plain->second / found->second;  // time per MB against the plain manifest's
        std::cout << "time per MB of " << name << " / plain manifest: " << ratio << "\n";
        if (std::string_view(name) != "BM_OrderedParserManifestKeyFlood") worst = std::max(worst, ratio);
    }
    std::cout << "worst time per MB at the limits / plain manifest: " << worst << " (target: at most 3)\n";
    return 0;
}

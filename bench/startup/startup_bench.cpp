// Start-up of the game (launch to the Library's first frame) against an empty Qt window of the
// same size, both run with TINTERRA_QUIT_AFTER_FIRST_FRAME, which makes them report the moment
// of their first frame and quit. Each iteration launches both programs, in turns of order, so
// that a machine that speeds up or slows down during the run weighs on both alike; the ratio of
// the two mean times of this run is printed at the end. Runs offscreen unless QT_QPA_PLATFORM
// says otherwise; the game keeps its save in a temporary data folder.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/first_frame_report.h"

namespace {

std::optional<std::pair<double, double>> meanSeconds;  // bare window, game

std::optional<double> runToFirstFrame(const QString& program, const QString& dataHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TINTERRA_QUIT_AFTER_FIRST_FRAME", "1");
    if (!environment.contains("QT_QPA_PLATFORM")) environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto launched = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    // Launch to the frame the program reports, not to its exit.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (const auto frame = tinterra::parseFirstFrame(line.constData())) {
            const long long start = std::chrono::duration_cast<std::chrono::nanoseconds>(launched).count();
            return static_cast<double>(*frame - start) / 1e9;
        }
    }
    return std::nullopt;
}

// The game's time is the benchmark's; the bare window's is a counter beside it.
void startUp(benchmark::State& state) {
    const QString folder = QCoreApplication::applicationDirPath() + '/';
    const QString bare = folder + "bare_qt_window";
    const QString game = folder + "tinterra";
    QTemporaryDir dataHome;
    // One launch of each first, untimed: the first launch of a program reads it from disk.
    if (!runToFirstFrame(bare, dataHome.path()) || !runToFirstFrame(game, dataHome.path())) {
        state.SkipWithError("a program did not reach its first frame");
        return;
    }
    double bareTotal = 0;
    double gameTotal = 0;
    bool bareFirst = true;
    for (auto _ : state) {
        std::optional<double> bareTime;
        std::optional<double> gameTime;
        if (bareFirst) bareTime = runToFirstFrame(bare, dataHome.path());
        gameTime = runToFirstFrame(game, dataHome.path());
        if (!bareFirst) bareTime = runToFirstFrame(bare, dataHome.path());
        bareFirst = !bareFirst;
        if (!bareTime || !gameTime) {
            state.SkipWithError("a program did not reach its first frame");
            return;
        }
        bareTotal += *bareTime;
        gameTotal += *gameTime;
        state.SetIterationTime(*gameTime);
    }
    const auto runs = static_cast<double>(state.iterations());
    meanSeconds = {bareTotal / runs, gameTotal / runs};
    state.counters["bare_window_ms"] = benchmark::Counter(1000 * meanSeconds->first);
    state.counters["game_ms"] = benchmark::Counter(1000 * meanSeconds->second);
}

BENCHMARK(startUp)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (meanSeconds) {
        std::printf("first Library frame / bare window first frame: %.2f\n",
                    meanSeconds->second / meanSeconds->first);
    }
    return 0;
}

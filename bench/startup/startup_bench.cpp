// Start-up of the game (launch to the Library's first frame) against an empty Qt window of the
// same size, both run with TINTERRA_QUIT_AFTER_FIRST_FRAME, which makes them report the moment
// of their first frame and quit. Prints the ratio of the two mean times measured in this run. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise; the game keeps its save in a temporary data folder.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "platform/first_frame_report.h"

namespace {

std::map<std::string, double> meanSeconds;

double runToFirstFrame(const QString& program, const QString& dataHome) {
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
        return -1;
    }
    // Launch to the frame the program reports, not to its exit.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (const auto frame = tinterra::parseFirstFrame(line.constData())) {
            const long long start = std::chrono::duration_cast<std::chrono::nanoseconds>(launched).count();
            return static_cast<double>(*frame - start) / 1e9;
        }
    }
    return -1;
}

void startUp(benchmark::State& state, const char* name) {
    const QString program = QCoreApplication::applicationDirPath() + '/' + name;
    QTemporaryDir dataHome;
    double total = 0;
    for (auto _ : state) {
        const double seconds = runToFirstFrame(program, dataHome.path());
        if (seconds < 0) {
            state.SkipWithError("the program did not reach its first frame");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    meanSeconds[name] = total / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(startUp, bare_qt_window, "bare_qt_window")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, tinterra, "tinterra")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (meanSeconds.count("bare_qt_window") && meanSeconds.count("tinterra")) {
        std::printf("first Library frame / bare window first frame: %.2f\n",
                    meanSeconds["tinterra"] / meanSeconds["bare_qt_window"]);
    }
    return 0;
}

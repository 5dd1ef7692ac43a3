// The gallery with every shipped picture finished, against the Library on the same save: the time
// from building the screen to its first frame, and the process's peak memory once the whole
// list has been scrolled through (every thumbnail loaded). Each screen runs once, in a child
// process of its own (this program started again with "--child library|gallery"), so that one
// screen's memory never counts for the other. Offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/router.h"
#include "canvas/sprites_provider.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "controls/catalogue_thumbnail.h"
#include "finish/gallery_screen.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "screens/library_screen.h"
#include "screens/scroll_view.h"
#include "state/app_storage.h"
#include "state/day_key.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"

namespace {

using namespace tinterra;

struct Figures {
    double firstFrameMs = 0;
    double peakMegabytes = 0;
    int pictures = 0;
};

// Runs the Qt event loop in 5 ms slices until done() turns true or the limit passes, 30000 ms with
// the default. It returns silently on timeout, so callers must check their own flag afterwards, as
// runChild does with painted.
void pump(const std::function<bool()>& done, int seconds = 30) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The process's peak resident size so far, in megabytes. It never falls, so reading it after the
// scroll also covers the first frame and the catalogue loaded before it. Each screen runs in a
// process of its own, so the figure is that screen's alone.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One screen on a save where every shipped picture is finished; prints "ms megabytes pictures".
int runChild(const QString& which) {
    // All state lives in this process. Each child therefore starts from its own save, and the
    // finishes recorded below are built fresh for every run.
    auto storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    auto source = std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot());
    StateContainer container(
        {appStorageProvider.overrideWithValue(storage),
         catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(source)),
         spritesProvider.overrideWithValue(SpritesPtr{})});
    // This first read starts the catalogue loading. pump then waits up to 30 s for it to hold a
    // value.
    container.read(catalogueProvider);
    pump([&] { return container.read(catalogueProvider).hasValue(); });
    const CataloguePtr catalogue = container.read(catalogueProvider).value();
    const auto store = container.read(progressProvider);
    const std::string today = todayKey();
    int finished = 0;
    // Each picture gets a record with every cell painted, no wrong colour, 60000 ms elapsed and a
    // run id of "bench-" plus its id, so id "fox" gets "bench-fox". finished is printed as the
    // picture count.
    for (const PictureMeta& meta : catalogue->pictures()) {  // replaced versions too: every shipped file
        PictureProgress record;
        record.painted = Mask::filled(static_cast<std::size_t>(meta.cells), 1);
        record.wrong = Mask::filled(static_cast<std::size_t>(meta.cells), PictureProgress::noWrongColour);
        record.cellCount = record.cellsDone = meta.cells;
        record.elapsedMs = 60000;
        record.runId = "bench-" + meta.id;
        store->recordFinish(meta.id, record, false, 3, today);
        ++finished;
    }
    // Lets pending events from the recordings run now, so they are not counted in the first-frame
    // time.
    QCoreApplication::processEvents();

    SystemClock clock;
    FrameSource frames(clock);
    Router router;
    QWidget window;
    window.resize(1280, 720);
    bool painted = false;
    QElapsedTimer timer;
    // The timer starts before the screen is constructed, so the figure covers construction,
    // showing and the first content paint.
    timer.start();
    ScrollView* list = nullptr;
    QWidget* screen = nullptr;
    // Any argument other than "gallery" builds the Library.
    if (which == "gallery") {
        auto* gallery = new GalleryScreen(container, router, frames, &window);
        gallery->onFirstContentPaint([&] { painted = true; });
        list = gallery->list();
        screen = gallery;
    } else {
        auto* library = new LibraryScreen(container, router, frames, &window);
        library->onFirstContentPaint([&] { painted = true; });
        list = library->list();
        screen = library;
    }
    screen->resize(window.size());
    window.show();
    pump([&] { return painted; });
    // Nanoseconds divided by 1e6 give milliseconds, e.g. 250000000 ns gives 250.000 ms.
    const double firstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Exit code 1 makes runScreen return nothing, and the benchmark then skips with an error.
    if (!painted) return 1;
    // Scroll the whole list through, a screen at a time, letting the thumbnails in view load.
    for (double offset = 0; list && offset <= list->maxOffset() + 720; offset += 600) {
        // Steps of 600 are shorter than the 720-high window, so consecutive views overlap. The
        // loop runs up to 720 past maxOffset: with maxOffset 1000 it scrolls to 0, 600 and 1200.
        list->scrollTo(offset);
        QElapsedTimer settle;
        settle.start();
        // Each stop keeps the event loop running for just over 60 ms (at most 1 s), so the
        // thumbnails in view can load.
        pump([&] { return settle.elapsed() > 60; }, 1);
    }
    // This is the only line on standard output, and runScreen parses it with sscanf. The order of
    // the fields must match there.
    std::printf("%.3f %.3f %d\n", firstFrame, peakMegabytes(), finished);
    return 0;
}

// Starts this executable again with "--child <which>", adding an offscreen platform only when the
// parent's environment has none. It waits up to 120 s. It returns nothing on timeout, on a nonzero
// exit, or when fewer than three fields parse.
std::optional<Figures> runScreen(const QString& which) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM")) environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--child", which});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) return std::nullopt;
    Figures figures;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %d", &figures.firstFrameMs,
                    &figures.peakMegabytes, &figures.pictures) != 3)
        return std::nullopt;
    return figures;
}

// Set by the benchmark and read by main once all benchmarks have run.
std::optional<std::pair<Figures, Figures>> measured;  // library, gallery

void galleryAgainstLibrary(benchmark::State& state) {
    for (auto _ : state) {
        const auto library = runScreen("library");
        const auto gallery = runScreen("gallery");
        if (!library || !gallery) {
            state.SkipWithError("a screen did not reach its first frame");
            return;
        }
        measured = {{*library, *gallery}};
        // The manual time is the gallery's first frame in seconds, e.g. 250 ms gives 0.25. The
        // Library's time appears only in the counters.
        state.SetIterationTime(gallery->firstFrameMs / 1000);
    }
    state.counters["library_first_frame_ms"] = measured->first.firstFrameMs;
    state.counters["gallery_first_frame_ms"] = measured->second.firstFrameMs;
    state.counters["library_peak_mb"] = measured->first.peakMegabytes;
    state.counters["gallery_peak_mb"] = measured->second.peakMegabytes;
    state.counters["finished_pictures"] = measured->second.pictures;
}

// One iteration only, because each starts two processes and scrolls every list through.
BENCHMARK(galleryAgainstLibrary)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Child mode needs exactly two extra arguments. The platform variable must be set before
    // QApplication is constructed to take effect.
    if (argc == 3 && QString(argv[1]) == "--child") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return runChild(QString(argv[2]));
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ratios above 1 mean the gallery took longer, or held more memory, than the Library.
    if (measured) {
        const auto& [library, gallery] = *measured;
        std::printf("gallery of %d finished pictures, first frame / Library first frame: %.2f\n",
                    gallery.pictures, gallery.firstFrameMs / library.firstFrameMs);
        std::printf("gallery peak memory / Library peak memory: %.2f\n",
                    gallery.peakMegabytes / library.peakMegabytes);
    }
    return 0;
}

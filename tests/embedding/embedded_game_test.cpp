// The Qt engine behind the embedding interface, run as a native host runs it: the real game in a
// plain X11 window that the engine did not make. The steps build on each other in this order, as
// the game's entry runs once per process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "native_window.h"
#include "tinterra_embedding.h"

namespace {

// Both values are compared with pixels from `capture`, which reads them as RGB32 with full alpha,
// so `hostBackground` is the host window's own background pixel with alpha added and matches any
// part of the host that the view leaves uncovered.
constexpr QRgb gameBackground = 0xFF140F1C;
constexpr QRgb hostBackground = 0xFFFF00FF;

// The project keeps the pointer from `arguments.data()`, so the vector must outlive every use of
// the project; an empty vector gives a count of 0.
TinterraProject projectWith(const char* appLibrary, const char* assets,
                            const std::vector<const char*>& arguments) {
    return TinterraProject{assets, "data/icudtl.dat", appLibrary, static_cast<int>(arguments.size()),
                           arguments.data()};
}

// Runs Qt's events until `done` holds or 30 seconds have passed.
template <typename Condition>
bool processEventsUntil(Condition done) {
    // `processEvents` gets at most 50 ms per pass, so the deadline is checked often; `done` is
    // tested before the deadline, so a condition that holds on the last pass still counts as
    // success.
    QDeadlineTimer deadline(30'000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Only exact matches count; at 1280 × 720 one call scans 921,600 pixels.
int countOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    return count;
}

// The view covers the whole window (no host background shows) and the game has drawn in it.
bool showsTheGameAllOver(const QImage& image) {
    // A failed capture returns a null image, which counts as not shown, so the callers' loops try
    // again.
    return !image.isNull() && countOf(image, hostBackground) == 0 && countOf(image, gameBackground) > 0;
}

QWidget* engineView() {
    // Returns the first top-level widget whose native window has been given a parent, which is how
    // the engine's view sits inside the host; it returns null until such a window exists.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() != nullptr && widget->windowHandle()->parent() != nullptr) return widget;
    return nullptr;
}

class EmbeddedGame : public ::testing::Test {
protected:
    // Runs once for the whole suite, so engine and view carry over from one test to the next. A
    // failed step leaves its pointer null, and `SetUp` then fails each test instead of letting it
    // crash.
    static void SetUpTestSuite() {
        host = new NativeWindow(QSize(1280, 720));
        // The vector is static because the engine is handed pointers into it and outlives this
        // function. The non-ASCII argument checks that UTF-8 reaches the game intact.
        static const std::vector<const char*> arguments = {"--flag", "Grüße"};
        const TinterraProject project = projectWith("libapp.so", "data/assets", arguments);
        engine = tinterra_engine_create(&project);
        // A view is only made when there is both an engine and a real host window to put it in.
        if (engine != nullptr && host->valid()) view = tinterra_view_create(engine, host->id(), 1280, 720);
    }

    // The view is destroyed before its engine, and the host window last, because the view's window
    // is its child.
    static void TearDownTestSuite() {
        if (view != nullptr) tinterra_view_destroy(view);
        if (engine != nullptr) tinterra_engine_destroy(engine);
        delete host;
    }

    void SetUp() override {
        ASSERT_TRUE(host->valid()) << "no X display";
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(view, nullptr);
    }

    static inline NativeWindow* host = nullptr;
    static inline TinterraEngine* engine = nullptr;
    static inline TinterraView* view = nullptr;
};

TEST_F(EmbeddedGame, StartsTheGameWithTheHostsArguments) {
    // The game's arguments are read back from a property on the application object once the engine
    // has started.
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(qApp->property("tinterraEntryArguments").toStringList(),
              (QStringList{"--flag", QString::fromUtf8("Grüße")}));
}

TEST_F(EmbeddedGame, TheViewsNativeWindowIsAChildOfTheHostsWindow) {
    // A zero id means the engine reported no native window.
    const auto native = static_cast<xcb_window_t>(tinterra_view_native_window(view));
    ASSERT_NE(native, 0u);
    // X answers what Qt has sent so far.
    EXPECT_TRUE(processEventsUntil([&] { return host->parentOf(native) == host->id(); }));
}

// The host has not been mapped yet; that happens in the next test. The frame must therefore be
// reported while nothing is visible, and after the wait exactly one callback must have run.
TEST_F(EmbeddedGame, ReportsTheFirstFrameWhileTheHostKeepsItsWindowHidden) {
    int frames = 0;
    tinterra_view_on_next_frame(
        view, [](void* count) { ++*static_cast<int*>(count); }, &frames);
    tinterra_view_force_redraw(view);
    EXPECT_TRUE(processEventsUntil([&] { return frames > 0; }));
    EXPECT_EQ(frames, 1);
}

TEST_F(EmbeddedGame, DrawsOverTheWholeWindowOnceShown) {
    // The host is mapped for the first time here. Every pass captures again until no host
    // background remains and the game's colour appears. When the environment variable is set, the
    // last capture is saved.
    host->map();
    QImage shown;
    EXPECT_TRUE(processEventsUntil([&] { return showsTheGameAllOver(shown = host->capture()); }));
    if (const QString folder = qEnvironmentVariable("TINTERRA_TEST_SCREENSHOTS"); !folder.isEmpty())
        shown.save(folder + "/embedded-1280x720.png");
}

TEST_F(EmbeddedGame, FollowsTheSizeTheHostGivesIt) {
    const auto native = static_cast<xcb_window_t>(tinterra_view_native_window(view));
    // The first size is smaller than the starting 1280 × 720 and the second is larger, so both
    // shrinking and growing are checked.
    for (const QSize size : {QSize(900, 600), QSize(1400, 800)}) {
        SCOPED_TRACE(size.width());
        // The host resizes the view's native window itself. The test first waits for Qt's widget
        // to take on that size, then for a capture with no host background left.
        host->resize(size, native);
        ASSERT_TRUE(
            processEventsUntil([&] { return engineView() != nullptr && engineView()->size() == size; }));
        QImage shown;
        EXPECT_TRUE(processEventsUntil([&] { return showsTheGameAllOver(shown = host->capture()); }));
        if (const QString folder = qEnvironmentVariable("TINTERRA_TEST_SCREENSHOTS"); !folder.isEmpty())
            shown.save(folder + QString("/embedded-%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

TEST_F(EmbeddedGame, OpensWebAddressesThroughTheHostsPlugin) {
    TinterraPluginRegistrar* registrar = tinterra_engine_plugin_registrar(engine, "UrlOpenerPlugin");
    ASSERT_NE(registrar, nullptr);
    std::vector<std::string> opened;
    // Only the https scheme is routed to this opener. The callback records the address and returns
    // 1 to report that it handled it. The list is checked right after `openUrl` returns, so the
    // opener must have run by then.
    tinterra_registrar_set_url_opener(
        registrar, "https",
        [](const char* url, void* list) {
            static_cast<std::vector<std::string>*>(list)->push_back(url);
            return 1;
        },
        &opened);
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl("https://example.org/privacy?lang=de")));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy?lang=de"});
}

// `name` only becomes the suffix of the generated test's name.
struct BrokenProject {
    const char* name;
    const char* appLibrary;
    const char* assets;
};

class EngineStart : public ::testing::TestWithParam<BrokenProject> {};

TEST_P(EngineStart, FailsWithoutTheGameOrItsAssets) {
    const TinterraProject project = projectWith(GetParam().appLibrary, GetParam().assets, {});
    // No arguments are passed; each broken project must make creation return null.
    EXPECT_EQ(tinterra_engine_create(&project), nullptr);
}

// The three cases are a library file that does not exist, a library that exists but holds no game
// entry, and an assets folder that does not exist. The generated names end in the `name` field,
// for example "/Assets".
INSTANTIATE_TEST_SUITE_P(Missing, EngineStart,
                         ::testing::Values(BrokenProject{"AppLibrary", "no-such-app.so", "data/assets"},
                                           BrokenProject{"LibraryWithoutEntry", "tinterra_engine.so",
                                                         "data/assets"},
                                           BrokenProject{"Assets", "libapp.so", "data/no-such-assets"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

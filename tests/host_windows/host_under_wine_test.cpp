// The Windows program under Wine, with the stand-in engine of win32/standin_engine.cpp, which
// records what the program offers it and acts out one scenario per run.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>

#include "wine_session.h"

namespace {

// LogPixels here sets the DPI the program sees in each run.
const QString desktopKey = R"(HKCU\Control Panel\Desktop)";
// AppsUseLightTheme under this key is the light-theme choice the title-bar tests set or delete.
const QString personalizeKey = R"(HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)";
const QString hostFolder = QStringLiteral(TINTERRA_WINDOWS_HOST_BIN_DIR);

// Reads whitespace-separated integers up to the first thing that is not a number. A missing value
// gives an empty vector, so size checks fail instead of indexing.
std::vector<long> numbersOf(const std::optional<std::string>& text) {
    std::vector<long> numbers;
    if (!text) return numbers;
    std::istringstream stream(*text);
    for (long number = 0; stream >> number;) numbers.push_back(number);
    return numbers;
}

int count(const std::vector<std::string>& values, const std::string& value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

// Two lowercase hex digits per byte, high nibble first. Arguments are compared as the hex of their
// UTF-8 bytes, and "A" gives "41".
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
    return text;
}

// The view fills the window's client area.
void expectViewFillsClientArea(const WineRun& run, const std::string& moment) {
    // The client value holds width and height, and the view rectangle must be 0, 0, width, height.
    const std::vector<long> client = numbersOf(run.value(moment + ".window.client"));
    ASSERT_EQ(client.size(), 2u);
    EXPECT_EQ(numbersOf(run.value(moment + ".view.rect")), (std::vector<long>{0, 0, client[0], client[1]}));
}

class UnderWine : public ::testing::Test {
protected:
    // One Wine session serves every test. Every run sets LogPixels first, so the DPI one test
    // chose never decides another's.
    WineSession& wine = WineSession::shared();

    WineRun runHost(const std::string& scenario, unsigned dpi = 96,
                    std::map<QString, QString> environment = {}) {
        wine.setDword(desktopKey, "LogPixels", dpi);
        // The scenario is written last, so it overrides any scenario in the extra environment.
        environment["TINTERRA_TEST_SCENARIO"] = QString::fromStdString(scenario);
        return wine.run(hostFolder, "Tinterra.exe", {}, environment);
    }
};

// A run that ended by itself and with the code the program returned.
void expectExit(const WineRun& run, int code) {
    EXPECT_TRUE(run.finished) << "the program did not end (a message box would keep it open)";
    EXPECT_EQ(run.exitCode, code);
}

struct Placement {
    unsigned dpi;
    std::vector<long> rectangle;  // left, top, right, bottom in physical pixels
};

class WindowPlacement : public UnderWine, public ::testing::WithParamInterface<Placement> {};

// Each rectangle is 1280 x 720 at (10, 10) scaled by dpi / 96 and truncated. At 120 dpi that is
// 12.5 to 12 and 12 + 1600 = 1612. At 144 dpi it is 15, 15 + 1920 = 1935 and 15 + 1080 = 1095.
TEST_P(WindowPlacement, ScalesOriginAndSizeByTheMonitorsDpiTruncated) {
    const WineRun run = runHost("show", GetParam().dpi);
    expectExit(run, 0);
    EXPECT_EQ(numbersOf(run.value("start.window.rect")), GetParam().rectangle);
    // The engine's view is made at the client area's size in physical pixels, and fills it.
    EXPECT_EQ(numbersOf(run.value("view.create")), numbersOf(run.value("start.window.client")));
    expectViewFillsClientArea(run, "start");
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowPlacement,
                         ::testing::Values(Placement{96, {10, 10, 1290, 730}},
                                           Placement{120, {12, 12, 1612, 912}},
                                           Placement{144, {15, 15, 1935, 1095}}),
                         [](const auto& test) { return std::to_string(test.param.dpi); });

// The window is hidden when the view is created and when the frame arrives. It is visible only
// after the frame.
TEST_F(UnderWine, ShowsTheWindowOnlyOnceTheEngineHasDrawnAFrame) {
    const WineRun run = runHost("show");
    expectExit(run, 0);
    EXPECT_EQ(run.value("view.window_visible_at_create"), "0");
    EXPECT_EQ(run.value("frame.window_visible_before"), "0");
    EXPECT_EQ(run.value("frame.window_visible_after"), "1");
}

// Without a frame, no visibility change is recorded at all, and the program still exits with 0.
TEST_F(UnderWine, StaysHiddenWhileNoFrameComes) {
    const WineRun run = runHost("no-frame");
    expectExit(run, 0);
    EXPECT_FALSE(run.position("frame.window_visible_before"));
    EXPECT_EQ(run.value("end.window.visible"), "0");
}

TEST_F(UnderWine, HoldsTheEngineViewAsItsFocusedChildInATitledWindow) {
    const WineRun run = runHost("show");
    expectExit(run, 0);
    EXPECT_EQ(run.value("start.view.parent_is_host"), "1");
    EXPECT_EQ(run.value("start.view.child_style"), "1");
    EXPECT_EQ(run.value("start.view.focused"), "1");
    EXPECT_EQ(run.value("start.window.overlapped_style"), "1");
    EXPECT_EQ(run.value("start.window.has_icon"), "1");
    EXPECT_EQ(run.value("start.window.title"), "Tinterra");
}

// The project paths are relative to the program folder, and no command-line arguments are passed
// on. The URL opener is registered once and claims https before http.
TEST_F(UnderWine, StartsTheEngineOnTheProjectInAComApartmentWithTheUrlOpener) {
    const WineRun run = runHost("show");
    expectExit(run, 0);
    EXPECT_EQ(run.value("project.assets"), R"(data\assets)");
    EXPECT_EQ(run.value("project.icu_data"), R"(data\icudtl.dat)");
    EXPECT_EQ(run.value("project.app_library"), R"(data\app.so)");
    EXPECT_EQ(run.value("project.argument_count"), "0");
    EXPECT_EQ(run.value("engine.com_single_threaded"), "1");
    EXPECT_EQ(run.values("plugin.registrar"), std::vector<std::string>{"UrlOpenerPlugin"});
    EXPECT_EQ(run.values("plugin.url_opener"),
              (std::vector<std::string>{"UrlOpenerPlugin https", "UrlOpenerPlugin http"}));
}

// Positions in the record give the order: first frame, then view destroyed, then engine destroyed.
TEST_F(UnderWine, ClosingEndsTheViewThenTheEngineAndExitsWithZero) {
    const WineRun run = runHost("show");
    expectExit(run, 0);
    const auto frame = run.position("frame.window_visible_after");
    const auto view = run.position("view.destroy");
    const auto engine = run.position("engine.destroy");
    ASSERT_TRUE(frame && view && engine);
    EXPECT_LT(*frame, *view);
    EXPECT_LT(*view, *engine);
}

// The window class is registered while the view exists and gone by exit.
TEST_F(UnderWine, UnregistersItsWindowClassWithItsLastWindow) {
    const WineRun run = runHost("show");
    expectExit(run, 0);
    EXPECT_EQ(run.value("view.host_class_registered"), "1");
    EXPECT_EQ(run.value("exit.host_class_registered"), "0");
}

// The dpi scenario offers dpi_changed to the view exactly once. The window ends on the 200, 100,
// 1900, 1050 rectangle.
TEST_F(UnderWine, MovesToTheRectangleSuggestedForANewDpi) {
    const WineRun run = runHost("dpi");
    expectExit(run, 0);
    EXPECT_EQ(count(run.values("view.offered"), "dpi_changed"), 1);
    EXPECT_EQ(numbersOf(run.value("end.window.rect")), (std::vector<long>{200, 100, 1900, 1050}));
    expectViewFillsClientArea(run, "end");
}

// The frame ends at 900 x 600, and the client size differs from the start, yet the view still
// fills it.
TEST_F(UnderWine, KeepsTheViewFillingTheClientAreaWhenResized) {
    const WineRun run = runHost("size");
    expectExit(run, 0);
    const std::vector<long> frame = numbersOf(run.value("end.window.rect"));
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[2] - frame[0], 900);
    EXPECT_EQ(frame[3] - frame[1], 600);
    EXPECT_NE(run.value("end.window.client"), run.value("start.window.client"));
    expectViewFillsClientArea(run, "end");
}

struct ThemeCase {
    const char* name;
    std::optional<unsigned> lightThemeAtStart;  // none: the value is missing
    unsigned lightThemeLater;
    // Each entry reads "attribute dark top-level", in the order the calls were recorded.
    std::vector<std::string> atStart;  // dark mode attribute calls: attribute, dark, top-level
    std::vector<std::string> afterChange;
};

class TitleBarTheme : public UnderWine, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(TitleBarTheme, FollowsTheLightThemeChoiceAndItsChanges) {
    const ThemeCase& theme = GetParam();
    // A missing value is deleted rather than set, for the Unreadable case.
    if (theme.lightThemeAtStart)
        wine.setDword(personalizeKey, "AppsUseLightTheme", *theme.lightThemeAtStart);
    else
        wine.deleteValue(personalizeKey, "AppsUseLightTheme");
    const WineRun run =
        runHost("theme", 96, {{"TINTERRA_TEST_THEME_AFTER", QString::number(theme.lightThemeLater)}});
    expectExit(run, 0);

    // The theme.changed record splits the attribute calls into those before and those after the
    // change.
    const auto change = run.position("theme.changed");
    ASSERT_TRUE(change);
    std::vector<std::string> atStart, afterChange;
    for (std::size_t line = 0; line < run.record.size(); ++line)
        if (run.record[line].first == "dwm.attribute")
            (line < *change ? atStart : afterChange).push_back(run.record[line].second);
    EXPECT_EQ(atStart, theme.atStart);
    EXPECT_EQ(afterChange, theme.afterChange);
}

// With the value unreadable, no attribute call is made at start. A later change to 0 sets dark to
// 1.
INSTANTIATE_TEST_SUITE_P(Choices, TitleBarTheme,
                         ::testing::Values(ThemeCase{"Dark", 0, 1, {"20 1 1"}, {"20 0 1"}},
                                           ThemeCase{"Light", 1, 0, {"20 0 1"}, {"20 1 1"}},
                                           ThemeCase{"Unreadable", std::nullopt, 0, {}, {"20 1 1"}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UnderWine, HandsOnArgumentsInUtf8WithInvalidOnesEmptyInTheirPlace) {
    // This run goes through launch.exe instead of runHost, so it sets the DPI itself.
    wine.setDword(desktopKey, "LogPixels", 96);
    // The launcher turns \uXXXX into that UTF-16 unit: a lone high and a lone low surrogate.
    const WineRun run = wine.run(hostFolder, "launch.exe",
                                 {"Tinterra.exe", "plain", "Grüße", "日本語 mit Leerzeichen", R"(a\uD800b)",
                                  "", "😀", R"(\uDC00)", "last"},
                                 {{"TINTERRA_TEST_SCENARIO", "show"}});
    expectExit(run, 0);
    // An argument holding a lone surrogate arrives empty, and so does the empty argument. The
    // surrogate pair of the emoji converts normally, and all eight keep their places.
    EXPECT_EQ(run.values("project.argument"),
              (std::vector<std::string>{hex("plain"), hex("Grüße"), hex("日本語 mit Leerzeichen"), "", "",
                                        hex("😀"), "", hex("last")}));
}

struct FailedStart {
    const char* name;
    const char* scenario;
    bool withEngine;
};

class StartFailure : public UnderWine, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(StartFailure, ExitsWithOneAndShowsNothing) {
    QString folder = hostFolder;
    QTemporaryDir alone;
    // Copies only Tinterra.exe into an empty temporary folder, so the engine library beside it is
    // absent.
    if (!GetParam().withEngine) {
        ASSERT_TRUE(QFile::copy(hostFolder + "/Tinterra.exe", alone.filePath("Tinterra.exe")));
        folder = alone.path();
    }
    wine.setDword(desktopKey, "LogPixels", 96);
    const WineRun run =
        wine.run(folder, "Tinterra.exe", {}, {{"TINTERRA_TEST_SCENARIO", GetParam().scenario}});
    expectExit(run, 1);
    // A failed start never redraws the view or shows the window.
    EXPECT_FALSE(run.position("view.redraw"));
    EXPECT_FALSE(run.position("frame.window_visible_after"));
}

INSTANTIATE_TEST_SUITE_P(Causes, StartFailure,
                         ::testing::Values(FailedStart{"NoView", "no-view", true},
                                           FailedStart{"NoEngine", "no-engine", true},
                                           FailedStart{"EngineLibraryMissing", "show", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// In no-view the engine was created, so it must be destroyed even though the program exits with 1.
TEST_F(UnderWine, AnEngineWithoutViewIsEndedBeforeExiting) {
    const WineRun run = runHost("no-view");
    expectExit(run, 1);
    EXPECT_TRUE(run.position("engine.destroy"));
}

struct FontCase {
    const char* name;
    const char* scenario;
    std::size_t reloads;
};

class FontChange : public UnderWine, public ::testing::WithParamInterface<FontCase> {};

// The font change is offered to the view once. The host reloads the system fonts only when the
// view did not handle it.
TEST_P(FontChange, ReloadsTheSystemFontsUnlessTheViewHandledTheMessage) {
    const WineRun run = runHost(GetParam().scenario);
    expectExit(run, 0);
    EXPECT_EQ(count(run.values("view.offered"), "font_change"), 1);
    EXPECT_EQ(run.values("engine.reload_fonts").size(), GetParam().reloads);
}

INSTANTIATE_TEST_SUITE_P(Handling, FontChange,
                         ::testing::Values(FontCase{"ByHost", "font", 1},
                                           FontCase{"ByView", "font-handled", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UnderWine, TheUrlOpenerOpensNothingButWebAddresses) {
    const WineRun run = runHost("url");
    expectExit(run, 0);
    // Only these two requests are recorded in url.opened, in this order.
    EXPECT_EQ(run.values("url.opened"),
              (std::vector<std::string>{"notepad.exe 0", "file:///C:/windows/notepad.exe 0"}));
}

struct ConsoleCase {
    const char* name;
    QStringList launcherOptions;
    std::string console;  // "1" when the program has a console, "0" otherwise
    bool resynchronised;
};

class Console : public UnderWine, public ::testing::WithParamInterface<ConsoleCase> {};

// Whether the C streams then write to the console Wine cannot show: its C runtime refuses to
// reopen a stream that has no descriptor yet, which Windows' does.
TEST_P(Console, AttachesToTheStartingConsoleOrOpensOneUnderADebugger) {
    // Also goes through launch.exe, with its options placed before the program name.
    wine.setDword(desktopKey, "LogPixels", 96);
    const WineRun run =
        wine.run(hostFolder, "launch.exe", GetParam().launcherOptions + QStringList{"Tinterra.exe"},
                 {{"TINTERRA_TEST_SCENARIO", "show"}});
    expectExit(run, 0);
    EXPECT_EQ(run.value("engine.console"), GetParam().console);
    // Output is resynchronised exactly when the program has a console.
    EXPECT_EQ(run.position("engine.resync_output").has_value(), GetParam().resynchronised);
}

// --console starts the program from a console and --debug under a debugger. Without options it
// gets no console.
INSTANTIATE_TEST_SUITE_P(Starts, Console,
                         ::testing::Values(ConsoleCase{"FromAConsole", {"--console"}, "1", true},
                                           ConsoleCase{"UnderADebugger", {"--debug"}, "1", true},
                                           ConsoleCase{"Otherwise", {}, "0", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

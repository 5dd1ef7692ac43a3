// Stands in for the engine in the host program's tests: implements the embedding interface with a
// plain Win32 window, records what the host offers it, reports a first frame and then, inside the
// host's message loop, acts out the scenario that TINTERRA_TEST_SCENARIO names; it records the
// window's placement at the first frame ("start.") and after the scenario ("end.") and closes the
// window:
//
//   show        only closes the window
//   dpi         sends a DPI change with a suggested rectangle
//   size        resizes the window
//   theme       stores TINTERRA_TEST_THEME_AFTER as the light-theme choice and announces it
//   font        announces a font change; font-handled also handles it itself
//   url         asks the URL opener to open addresses that are not web pages
//   no-frame    never reports a frame
//   no-engine   cannot start an engine; no-view cannot make a view

#include <objbase.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_log.h"
#include "tinterra_embedding.h"

// Made by tinterra_engine_plugin_registrar, it keeps each URL opener and its user data by scheme
// so that the url scenario can call them.
struct TinterraPluginRegistrar {
    std::string name;
    std::map<std::string, std::pair<TinterraUrlOpener, void*>> openers;
};

struct TinterraEngine {
    // Held by unique_ptr so that the registrar pointers handed to the host stay valid while the
    // vector grows, until the engine is deleted.
    std::vector<std::unique_ptr<TinterraPluginRegistrar>> registrars;
};

struct TinterraView {
    TinterraEngine* engine = nullptr;
    HWND window = nullptr;
    // The window the host passed to tinterra_view_create, compared later with the window that
    // actually parents the view.
    HWND offeredParent = nullptr;
    // Set by tinterra_view_on_next_frame and cleared when called, so each registration fires at
    // most once.
    TinterraFrameCallback frameCallback = nullptr;
    void* frameData = nullptr;
};

namespace {

constexpr UINT frameMessage = WM_APP + 1;
constexpr UINT scenarioMessage = WM_APP + 2;
constexpr UINT_PTR noFrameTimer = 1;
constexpr wchar_t viewClass[] = L"TinterraStandInView";

// Read again on each call, from the environment the test gives the host process.
std::string scenario() {
    return environmentValue("TINTERRA_TEST_SCENARIO");
}

// The window class of the host's window, learnt when the host offers it, to see whether the host
// leaves it registered when the process ends.
wchar_t hostClass[256] = L"";

// Looks the class up under the executable's module, where the host registers its window; an empty
// name counts as not registered.
int hostClassRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return hostClass[0] != L'\0' && GetClassInfoExW(GetModuleHandleW(nullptr), hostClass, &info) ? 1 : 0;
}

// Two lowercase digits per byte, so any argument bytes survive in the log; for example, byte 0xC3
// becomes "c3".
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

std::string utf8(const std::wstring& text) {
    // The first call measures, and the size includes the terminating zero, which the string leaves
    // out; on failure the size is 0 and the result is empty.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

// Valid as the host's window only once the host has adopted the popup view as its child.
HWND hostOf(HWND view) {
    return GetAncestor(view, GA_PARENT);
}

// The window's and the view's placement, under keys that begin with `moment`.
void recordPlacement(TinterraView* view, const std::string& moment) {
    const auto key = [&moment](const char* name) { return moment + "." + name; };
    HWND host = hostOf(view->window);
    RECT frame{};
    GetWindowRect(host, &frame);
    record(key("window.rect"), numbers({frame.left, frame.top, frame.right, frame.bottom}));
    RECT client{};
    GetClientRect(host, &client);
    record(key("window.client"), numbers({client.right - client.left, client.bottom - client.top}));
    RECT content{};
    GetWindowRect(view->window, &content);
    // Treats the RECT as two POINTs and converts them from screen coordinates to the host's client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&content), 2);
    record(key("view.rect"), numbers({content.left, content.top, content.right, content.bottom}));
    record(key("view.parent_is_host"), numbers({host == view->offeredParent ? 1 : 0}));
    record(key("view.child_style"),
           numbers({(GetWindowLongPtrW(view->window, GWL_STYLE) & WS_CHILD) != 0 ? 1 : 0}));
    record(key("view.focused"), numbers({GetFocus() == view->window ? 1 : 0}));
    record(key("window.visible"), numbers({IsWindowVisible(host) ? 1 : 0}));
    const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
    record(key("window.overlapped_style"),
           numbers({(style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW ? 1 : 0}));
    record(key("window.has_icon"), numbers({GetClassLongPtrW(host, GCLP_HICON) != 0 ? 1 : 0}));
    // Titles longer than 63 characters are recorded cut short.
    wchar_t title[64] = {};
    GetWindowTextW(host, title, 64);
    record(key("window.title"), utf8(title));
}

// Calls every registrar's https opener with two addresses that are not web pages and logs the
// value each call returns.
void openNonWebAddresses(TinterraView* view) {
    for (const auto& registrar : view->engine->registrars) {
        const auto found = registrar->openers.find("https");
        if (found == registrar->openers.end()) continue;
        for (const char* address : {"notepad.exe", "file:///C:/windows/notepad.exe"})
            record("url.opened", std::string(address) + " " +
                                     numbers({found->second.first(address, found->second.second)}));
    }
}

void actOut(TinterraView* view) {
    const std::string name = scenario();
    HWND host = hostOf(view->window);
    if (name == "dpi") {
        // For example, DPI 144 is 150 percent of 96, with a suggested 1700 by 950 rectangle at
        // (200, 100) for the host to apply.
        RECT suggested{200, 100, 200 + 1700, 100 + 950};
        SendMessageW(host, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    } else if (name == "size") {
        SetWindowPos(host, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (name == "theme") {
        const DWORD light = std::stoul(environmentValue("TINTERRA_TEST_THEME_AFTER"));
        // The registry value is written before the message is sent, so that the host reads the new
        // choice when it handles the notification.
        RegSetKeyValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
        record("theme.changed");
        SendMessageW(host, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    } else if (name == "font" || name == "font-handled") {
        SendMessageW(host, WM_FONTCHANGE, 0, 0);
    } else if (name == "url") {
        openNonWebAddresses(view);
    }
    recordPlacement(view, "end");
    // Posted rather than sent, so the close reaches the host's loop after actOut and the placement
    // record have finished.
    PostMessageW(host, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // GWLP_USERDATA is set only after CreateWindowExW returns, so view is null during creation.
    // The cases that use it come from posted messages or a timer, which arrive later.
    auto* view = reinterpret_cast<TinterraView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC context = BeginPaint(window, &paint);
            // A fixed dark fill stands in for rendered content.
            HBRUSH brush = CreateSolidBrush(RGB(0x14, 0x0F, 0x1C));
            FillRect(context, &paint.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        }
        case frameMessage: {
            record("frame.window_visible_before", numbers({IsWindowVisible(hostOf(window)) ? 1 : 0}));
            // The callback is cleared before it is called, so a callback that registers a new one
            // through tinterra_view_on_next_frame keeps it.
            if (view->frameCallback) {
                auto callback = view->frameCallback;
                view->frameCallback = nullptr;
                callback(view->frameData);
            }
            record("frame.window_visible_after", numbers({IsWindowVisible(hostOf(window)) ? 1 : 0}));
            recordPlacement(view, "start");
            // The scenario is posted so that the host's loop handles whatever the frame callback
            // queued before the scenario acts.
            PostMessageW(window, scenarioMessage, 0, 0);
            return 0;
        }
        case scenarioMessage:
            actOut(view);
            return 0;
        case WM_TIMER:
            // The no-frame scenario arrives here after 300 ms without the frame callback ever
            // being called.
            if (wparam == noFrameTimer) {
                KillTimer(window, noFrameTimer);
                actOut(view);
            }
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Gives this library's module rather than the executable's, so the view class belongs to the DLL
// that holds viewProc; the reference count is left unchanged.
HMODULE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&viewProc), &module);
    return module;
}

// Only these four messages are logged as offered; others map to an empty name and are not
// recorded.
std::string messageName(UINT message) {
    switch (message) {
        case WM_DPICHANGED:
            return "dpi_changed";
        case WM_FONTCHANGE:
            return "font_change";
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            return "colorization_changed";
        case WM_SIZE:
            return "size";
    }
    return {};
}

}  // namespace

extern "C" {

TINTERRA_ENGINE_EXPORT TinterraEngine* tinterra_engine_create(const TinterraProject* project) {
    record("engine.create");
    // These match launch's --console and --debug options, recording whether a console and a
    // debugger reached the engine.
    record("engine.console", numbers({GetConsoleCP() != 0 ? 1 : 0}));
    record("engine.debugger", numbers({IsDebuggerPresent() ? 1 : 0}));
    // A thread already in a single-threaded apartment refuses to join the multi-threaded one.
    const HRESULT multiThreaded = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A successful join is undone at once. RPC_E_CHANGED_MODE alone shows that the thread was
    // already single-threaded.
    if (SUCCEEDED(multiThreaded)) CoUninitialize();
    record("engine.com_single_threaded", numbers({multiThreaded == RPC_E_CHANGED_MODE ? 1 : 0}));
    record("project.assets", project->assets_path);
    record("project.icu_data", project->icu_data_path);
    record("project.app_library", project->app_library_path);
    record("project.argument_count", numbers({project->argument_count}));
    for (int index = 0; index < project->argument_count; ++index)
        record("project.argument", hex(project->arguments[index]));
    // The no-engine scenario fails only after all the project details are recorded.
    if (scenario() == "no-engine") return nullptr;
    return new TinterraEngine;
}

TINTERRA_ENGINE_EXPORT void tinterra_engine_destroy(TinterraEngine* engine) {
    record("engine.destroy");
    delete engine;
}

TINTERRA_ENGINE_EXPORT void tinterra_engine_reload_system_fonts(TinterraEngine*) {
    record("engine.reload_fonts");
}

TINTERRA_ENGINE_EXPORT TinterraPluginRegistrar* tinterra_engine_plugin_registrar(TinterraEngine* engine,
                                                                                 const char* plugin_name) {
    record("plugin.registrar", plugin_name);
    engine->registrars.push_back(std::make_unique<TinterraPluginRegistrar>());
    engine->registrars.back()->name = plugin_name;
    return engine->registrars.back().get();
}

TINTERRA_ENGINE_EXPORT void tinterra_registrar_set_url_opener(TinterraPluginRegistrar* registrar,
                                                              const char* scheme, TinterraUrlOpener opener,
                                                              void* user_data) {
    record("plugin.url_opener", registrar->name + " " + scheme);
    // A second opener for the same scheme replaces the first.
    registrar->openers[scheme] = {opener, user_data};
}

TINTERRA_ENGINE_EXPORT TinterraView* tinterra_view_create(TinterraEngine* engine, TinterraNativeWindow parent,
                                                          int width, int height) {
    HWND host = reinterpret_cast<HWND>(parent);
    record("view.create", numbers({width, height}));
    record("view.window_visible_at_create", numbers({IsWindowVisible(host) ? 1 : 0}));
    // Captures the host's class name for the checks at creation and at process exit in DllMain.
    GetClassNameW(host, hostClass, static_cast<int>(std::size(hostClass)));
    record("view.host_class_registered", numbers({hostClassRegistered()}));
    if (scenario() == "no-view") return nullptr;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &viewProc;
    windowClass.hInstance = thisModule();
    windowClass.lpszClassName = viewClass;
    RegisterClassW(&windowClass);  // fails harmlessly when a view made it already

    auto view = std::make_unique<TinterraView>();
    view->engine = engine;
    view->offeredParent = host;
    // Made on its own, as a popup: the host has to adopt it.
    view->window = CreateWindowExW(0, viewClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
    // On failure the unique_ptr frees the view and the host gets null.
    if (view->window == nullptr) return nullptr;
    SetWindowLongPtrW(view->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
    // Ownership passes to the host, which gives it back through tinterra_view_destroy.
    return view.release();
}

TINTERRA_ENGINE_EXPORT void tinterra_view_destroy(TinterraView* view) {
    record("view.destroy");
    DestroyWindow(view->window);
    delete view;
}

TINTERRA_ENGINE_EXPORT TinterraNativeWindow tinterra_view_native_window(TinterraView* view) {
    return reinterpret_cast<TinterraNativeWindow>(view->window);
}

TINTERRA_ENGINE_EXPORT int tinterra_view_handle_window_message(TinterraView*,
                                                               const TinterraWindowMessage* message,
                                                               intptr_t* result) {
    const std::string name = messageName(message->message);
    if (!name.empty()) record("view.offered", name);
    // Returns 1 with a result only for WM_FONTCHANGE in the font-handled scenario; 0 leaves every
    // message to the host.
    if (scenario() == "font-handled" && message->message == WM_FONTCHANGE) {
        *result = 0;
        return 1;
    }
    return 0;
}

TINTERRA_ENGINE_EXPORT void tinterra_view_force_redraw(TinterraView* view) {
    record("view.redraw");
    // SW_SHOWNA shows the view without activating it.
    ShowWindow(view->window, SW_SHOWNA);
    InvalidateRect(view->window, nullptr, TRUE);
    // A frame is scheduled only when a callback is waiting, so the host must call
    // tinterra_view_on_next_frame before this for the scenario to start.
    if (view->frameCallback == nullptr) return;
    if (scenario() == "no-frame")
        SetTimer(view->window, noFrameTimer, 300, nullptr);
    else
        PostMessageW(view->window, frameMessage, 0, 0);
}

TINTERRA_ENGINE_EXPORT void tinterra_view_on_next_frame(TinterraView* view, TinterraFrameCallback callback,
                                                        void* user_data) {
    // Replaces any callback still waiting.
    view->frameCallback = callback;
    view->frameData = user_data;
}

TINTERRA_ENGINE_EXPORT void tinterra_resync_output_streams(void) {
    record("engine.resync_output");
}

}  // extern "C"

// Runs after the host's entry has returned and its window object is gone.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // Runs after the host's entry has returned, so it shows whether the host left its window class
    // registered when the process ends.
    if (reason == DLL_PROCESS_DETACH) record("exit.host_class_registered", numbers({hostClassRegistered()}));
    return TRUE;
}

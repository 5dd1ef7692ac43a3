/*
 * Wraps a Win32 top-level window in an object: one window class, registered on first use and
 * unregistered once no object is left, routes messages through windowProc to the object kept in
 * the window's user data, and subclasses override messageHandler. create sizes the window for its
 * monitor's DPI and then calls onCreate; destroy runs onDestroy and the native teardown, and
 * WM_DESTROY runs it too.
 */
#include "win32_window.h"

#include <shellscalingapi.h>

#include "window_theme.h"

namespace {

constexpr wchar_t windowClassName[] = L"TINTERRA_HOST_WINDOW";
constexpr int iconResource = 101;

// Counts live Win32Window objects, not native windows; the class is unregistered only when this
// reaches zero.
int liveWindows = 0;
bool classRegistered = false;

int scaled(unsigned int logical, double scale) {
    // Truncates toward zero: 1280 logical pixels at scale 1.25 give 1600.
    return static_cast<int>(logical * scale);
}

unsigned int monitorDpi(HMONITOR monitor) {
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor != nullptr && SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) &&
        dpiX > 0)
        return dpiX;
    // 96 when the monitor is unknown or the query fails, which means no scaling.
    return USER_DEFAULT_SCREEN_DPI;
}

// Lets Windows scale the title bar and frame with the DPI where it can (Windows 10 1607 and
// later); looked up by name so that older systems still start.
void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr) return;
    using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr) enable(window);
    FreeLibrary(user32);
}

Win32Window* windowObject(HWND window) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

Win32Window::Win32Window() {
    ++liveWindows;
}

Win32Window::~Win32Window() {
    --liveWindows;
    destroy();
}

const wchar_t* Win32Window::registeredClass() {
    if (!classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(iconResource));
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
        windowClass.lpszClassName = windowClassName;
        RegisterClassW(&windowClass);
        classRegistered = true;
    }
    return windowClassName;
}

void Win32Window::unregisterClassWhenUnused() {
    if (liveWindows > 0 || !classRegistered) return;
    // Fails while a window of the class is still being destroyed; the caller that destroys it
    // tries again afterwards.
    if (UnregisterClassW(windowClassName, GetModuleHandleW(nullptr))) classRegistered = false;
}

bool Win32Window::create(const std::wstring& title, const Point& origin, const Size& size) {
    // An earlier window of this object is torn down first, so create can run again.
    destroy();
    const wchar_t* windowClass = registeredClass();

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    // The scale comes from the monitor nearest the origin: at 144 DPI it is 1.5, so {10, 10} and
    // {1280, 720} become {15, 15} and {1920, 1080}.
    const double scale = monitorDpi(MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST)) / 96.0;
    HWND created =
        CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, scaled(origin.x, scale),
                        scaled(origin.y, scale), scaled(size.width, scale), scaled(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (created == nullptr) return false;
    applyWindowTheme(created);
    // window was already set during WM_NCCREATE inside CreateWindowExW, so onCreate sees a valid
    // handle and client area.
    return onCreate();
}

bool Win32Window::show() {
    // ShowWindow reports whether the window was visible before, not whether the call succeeded.
    return ShowWindow(window, SW_SHOWNORMAL);
}

void Win32Window::destroy() {
    // onDestroy runs even when no window exists and can run more than once, so overrides must
    // allow repeated calls.
    onDestroy();
    if (window != nullptr) {
        DestroyWindow(window);
        // DestroyWindow sends WM_DESTROY, which clears window and calls destroy again; that nested
        // call skips this block.
        window = nullptr;
    }
    unregisterClassWhenUnused();
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        // lpCreateParams is the this that create passed to CreateWindowExW.
        auto* that = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        enableNonClientDpiScaling(hwnd);
        that->window = hwnd;
    } else if (Win32Window* that = windowObject(hwnd)) {
        return that->messageHandler(hwnd, message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT Win32Window::messageHandler(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    switch (message) {
        case WM_DESTROY:
            // Cleared first so that destroy does not call DestroyWindow on a window already being
            // destroyed.
            window = nullptr;
            destroy();
            // WM_QUIT makes GetMessageW return 0, ending the program's message loop.
            if (quitOnClose) PostQuitMessage(0);
            return 0;
        case WM_DPICHANGED: {
            // lParam points to the rectangle Windows suggests for the new DPI; taking it keeps the
            // window the same size in the new scale.
            const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SIZE: {
            // On each resize the content is stretched over the whole client area.
            if (childContent != nullptr) {
                const RECT frame = getClientArea();
                MoveWindow(childContent, frame.left, frame.top, frame.right - frame.left,
                           frame.bottom - frame.top, TRUE);
            }
            return 0;
        }
        case WM_ACTIVATE:
            // Activation hands keyboard focus to the content so the game receives key input.
            if (childContent != nullptr) SetFocus(childContent);
            return 0;
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            applyWindowTheme(hwnd);
            return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32Window::setChildContent(HWND content) {
    childContent = content;
    // A window made without a parent takes the child style before it moves in (a child keeps it).
    const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
    SetWindowLongPtrW(content, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    SetParent(content, window);
    const RECT frame = getClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(childContent);
}

RECT Win32Window::getClientArea() const {
    RECT frame{};
    // Client coordinates, so left and top are 0; with no window the call fails and the rectangle
    // stays all zeros.
    GetClientRect(window, &frame);
    return frame;
}

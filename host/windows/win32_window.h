#pragma once

#include <windows.h>

#include <string>

// A top-level window that scales with its monitor's DPI and may hold one child window (the
// content) that fills its client area. Subclasses add what happens on creation, on messages and
// on destruction.
class Win32Window {
public:
    struct Point {
        unsigned int x;
        unsigned int y;
    };
    struct Size {
        unsigned int width;
        unsigned int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the native window, hidden. `origin` and `size` are logical pixels (96 DPI units),
    // scaled by the DPI of the monitor nearest to `origin`.
    bool create(const std::wstring& title, const Point& origin, const Size& size);
    // Shows the window in its normal state.
    bool show();
    // Runs onDestroy and destroys the native window; the window class goes with the last window.
    void destroy();

    // Makes `content` a child that fills the client area and has the keyboard focus.
    void setChildContent(HWND content);
    HWND getHandle() const { return window; }
    RECT getClientArea() const;
    // Closing the window then ends the message loop.
    void setQuitOnClose(bool quit) { quitOnClose = quit; }

protected:
    virtual LRESULT messageHandler(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // Runs once the native window exists; false fails the creation.
    virtual bool onCreate() { return true; }
    virtual void onDestroy() {}

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static const wchar_t* registeredClass();
    static void unregisterClassWhenUnused();

    HWND window = nullptr;
    HWND childContent = nullptr;
    bool quitOnClose = false;
};

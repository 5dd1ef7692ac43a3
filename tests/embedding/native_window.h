#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QSize>

// A plain X11 window made without Qt, on a connection of its own: what a native host program
// gives the engine to draw in. Its background is magenta, so that any part the engine's view
// leaves uncovered shows.
class NativeWindow {
public:
    explicit NativeWindow(QSize size);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    bool valid() const { return connection != nullptr && window != 0; }
    xcb_window_t id() const { return window; }

    void map();
    // Resizes this window and, as a host does with its content, `child` along with it.
    void resize(QSize size, xcb_window_t child);
    // The parent of `child`; 0 when it has none or is gone.
    xcb_window_t parentOf(xcb_window_t child) const;
    // What the window shows on the screen, children included.
    QImage capture() const;

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    QSize current;
};

/*
 * Makes and drives a bare X11 window through xcb, on a connection of its own, for a test to hand
 * to the embedded engine as its host. The constructor connects and creates the window unmapped.
 * `map`, `resize`, `parentOf` and `capture` then all work on that one connection. `resize` records
 * the size that `capture` later reads back, so a capture covers the window's latest size.
 */
#include "native_window.h"

#include <cstdlib>

NativeWindow::NativeWindow(QSize size) : current(size) {
    connection = xcb_connect(nullptr, nullptr);
    // When the connection fails, it is still freed, and the connection and window stay null and 0,
    // so `valid()` reports false; the other methods assume a valid window.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    // This is the background pixel the test's `hostBackground` matches once a capture adds full
    // alpha.
    const uint32_t background = 0xFF00FF;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, size.width(),
                      size.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    // The flush sends the creation to the server before anything else refers to the window's id.
    xcb_flush(connection);
}

NativeWindow::~NativeWindow() {
    if (connection == nullptr) return;
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
}

void NativeWindow::map() {
    xcb_map_window(connection, window);
    xcb_flush(connection);
}

void NativeWindow::resize(QSize size, xcb_window_t child) {
    current = size;
    const uint32_t values[] = {static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height())};
    const uint16_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    xcb_configure_window(connection, window, mask, values);
    // X does not resize children along with their parent, so the view's window gets the same size
    // explicitly.
    xcb_configure_window(connection, child, mask, values);
    xcb_flush(connection);
}

xcb_window_t NativeWindow::parentOf(xcb_window_t child) const {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, child), nullptr);
    // The reply is null when the query fails, for instance when the child is gone, and 0 stands
    // for no parent.
    if (tree == nullptr) return 0;
    const xcb_window_t parent = tree->parent;
    // xcb hands each reply over in memory the caller must free.
    std::free(tree);
    return parent;
}

QImage NativeWindow::capture() const {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          current.width(), current.height(), ~0u),
                            nullptr);
    if (reply == nullptr) return {};
    // A 24-bit visual keeps 32 bits per pixel, blue first: Qt's RGB32 on a little-endian machine.
    const QImage image(xcb_get_image_data(reply), current.width(), current.height(), QImage::Format_RGB32);
    // The image only wraps the reply's buffer, which is freed on the next line, so a deep copy is
    // what gets returned.
    QImage copy = image.copy();
    std::free(reply);
    return copy;
}

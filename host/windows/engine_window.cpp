/*
 * Ties the game to the window: once the native window exists a ViewController is made with the
 * client area's size, and it is ended before the window goes, both in onDestroy and in the
 * destructor.
 */
#include "engine_window.h"

#include <utility>

#include "url_opener_plugin.h"

EngineWindow::EngineWindow(const EngineLibrary& engineLibrary, Project engineProject)
    : library(engineLibrary), project(std::move(engineProject)) {}

// The base destructor can no longer reach onDestroy of this class: the view goes here.
EngineWindow::~EngineWindow() {
    controller.reset();
}

bool EngineWindow::onCreate() {
    if (!Win32Window::onCreate()) return false;
    const RECT frame = getClientArea();
    controller.reset();
    controller = std::make_unique<ViewController>(library, project, getHandle(), frame.right - frame.left,
                                                  frame.bottom - frame.top);
    // A missing engine or view makes create fail, so the program returns 1 before any window is
    // shown.
    if (controller->engine() == nullptr || controller->view() == nullptr) return false;
    registerUrlOpenerPlugin(library, controller->pluginRegistrar(urlOpenerPluginName));
    setChildContent(controller->viewWindow());
    // Registered before the redraw below, so the frame that redraw draws is the one that shows the
    // window.
    controller->onNextFrame([this] { show(); });
    controller->forceRedraw();
    return true;
}

void EngineWindow::onDestroy() {
    controller.reset();
    Win32Window::onDestroy();
}

LRESULT EngineWindow::messageHandler(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (controller) {
        // The view sees each message first; one it handles never reaches the base handler.
        if (const auto result = controller->handleTopLevelMessage(hwnd, message, wparam, lparam))
            return *result;
        // After the engine reloads its fonts, WM_FONTCHANGE still goes on to the base handler.
        if (message == WM_FONTCHANGE) controller->reloadSystemFonts();
    }
    return Win32Window::messageHandler(hwnd, message, wparam, lparam);
}

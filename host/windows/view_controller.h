#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "engine_library.h"
#include "project.h"

// The engine running the game and its view inside the host's window. Made together, ended
// together: the view first, then the engine.
class ViewController {
public:
    ViewController(const EngineLibrary& library, const Project& project, HWND parent, int width, int height);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    TinterraEngine* engine() const { return runningEngine; }
    TinterraView* view() const { return engineView; }
    HWND viewWindow() const;

    // The view's answer to a message of the top-level window, when it handled it.
    std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void forceRedraw();
    // `callback` runs once, after the view's next frame.
    void onNextFrame(std::function<void()> callback);
    void reloadSystemFonts();
    TinterraPluginRegistrar* pluginRegistrar(const char* pluginName);

private:
    static void frameDrawn(void* self);

    const EngineLibrary& library;
    TinterraEngine* runningEngine = nullptr;
    TinterraView* engineView = nullptr;
    std::function<void()> nextFrame;
};

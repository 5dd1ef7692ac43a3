#pragma once

#include <memory>

#include "engine_library.h"
#include "project.h"
#include "view_controller.h"
#include "win32_window.h"

// The program's window: runs the engine on the project and holds the game's view, showing the
// window only once the view has drawn its first frame.
class EngineWindow : public Win32Window {
public:
    EngineWindow(const EngineLibrary& library, Project project);
    ~EngineWindow() override;

protected:
    LRESULT messageHandler(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    const EngineLibrary& library;
    Project project;
    std::unique_ptr<ViewController> controller;
};

// The Windows program: owns the process, opens the window, runs the engine with the game in it
// and the message loop until the window is closed.

#include <objbase.h>
#include <windows.h>

#include "command_line.h"
#include "console.h"
#include "engine_library.h"
#include "engine_window.h"
#include "project.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    const EngineLibrary library;
    attachConsole(library);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Project project = Project::inDataFolder("data");
    project.arguments = commandLineArguments(GetCommandLineW());

    EngineWindow window(library, project);
    if (!window.create(L"Tinterra", {10, 10}, {1280, 720})) return 1;
    window.setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}

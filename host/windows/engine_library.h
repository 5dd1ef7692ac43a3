#pragma once

#include <windows.h>

#include <string>

#include "tinterra_embedding.h"

// The engine's shared library, loaded at run time from the program's folder, with the functions
// of the embedding interface. A library that is missing or lacks a function counts as absent:
// then no engine can be created. Once loaded it stays for the life of the process, since threads
// the engine started may outlive its window.
class EngineLibrary {
public:
    static constexpr const wchar_t* fileName = L"tinterra_engine.dll";

    EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool loaded() const { return module != nullptr; }

    decltype(&tinterra_engine_create) engineCreate = nullptr;
    decltype(&tinterra_engine_destroy) engineDestroy = nullptr;
    decltype(&tinterra_engine_reload_system_fonts) reloadSystemFonts = nullptr;
    decltype(&tinterra_engine_plugin_registrar) pluginRegistrar = nullptr;
    decltype(&tinterra_registrar_set_url_opener) setUrlOpener = nullptr;
    decltype(&tinterra_view_create) viewCreate = nullptr;
    decltype(&tinterra_view_destroy) viewDestroy = nullptr;
    decltype(&tinterra_view_native_window) viewNativeWindow = nullptr;
    decltype(&tinterra_view_handle_window_message) viewHandleWindowMessage = nullptr;
    decltype(&tinterra_view_force_redraw) viewForceRedraw = nullptr;
    decltype(&tinterra_view_on_next_frame) viewOnNextFrame = nullptr;
    decltype(&tinterra_resync_output_streams) resyncOutputStreams = nullptr;

private:
    bool resolveAll();

    HMODULE module = nullptr;
};

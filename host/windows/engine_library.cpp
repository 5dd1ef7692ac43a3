/*
 * Loads the engine library from beside the program and looks up each interface function by name;
 * when any name is missing the library is freed again, so loaded() is true only when every lookup
 * succeeded.
 */
#include "engine_library.h"

namespace {

// The folder of the running program, with a trailing backslash.
std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut short and its length equals the buffer size, so the
        // buffer doubles until the length is below it: 260, then 520, and so on.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps everything up to and including the last separator; with none found, npos + 1 wraps to
    // 0 and the folder is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

template <typename Function>
bool resolve(HMODULE module, const char* name, Function& function) {
    // GetProcAddress gives an untyped procedure, so it goes through void* to become the typed
    // pointer.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

}  // namespace

EngineLibrary::EngineLibrary() {
    // Only the program's own folder and the system's: never the working directory. The engine's
    // own libraries are found beside it.
    const std::wstring path = programFolder() + fileName;
    module = LoadLibraryExW(path.c_str(), nullptr,
                            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module != nullptr && !resolveAll()) {
        FreeLibrary(module);
        module = nullptr;
    }
}

bool EngineLibrary::resolveAll() {
    // Stops at the first missing name, leaving later pointers null; the constructor then frees the
    // module.
    return resolve(module, "tinterra_engine_create", engineCreate) &&
           resolve(module, "tinterra_engine_destroy", engineDestroy) &&
           resolve(module, "tinterra_engine_reload_system_fonts", reloadSystemFonts) &&
           resolve(module, "tinterra_engine_plugin_registrar", pluginRegistrar) &&
           resolve(module, "tinterra_registrar_set_url_opener", setUrlOpener) &&
           resolve(module, "tinterra_view_create", viewCreate) &&
           resolve(module, "tinterra_view_destroy", viewDestroy) &&
           resolve(module, "tinterra_view_native_window", viewNativeWindow) &&
           resolve(module, "tinterra_view_handle_window_message", viewHandleWindowMessage) &&
           resolve(module, "tinterra_view_force_redraw", viewForceRedraw) &&
           resolve(module, "tinterra_view_on_next_frame", viewOnNextFrame) &&
           resolve(module, "tinterra_resync_output_streams", resyncOutputStreams);
}

/*
 * Wraps the engine's C interface for the window: the constructor creates the engine and then its
 * view, each method forwards the stored handles to the loaded library, and the destructor ends
 * them in reverse.
 */
#include "view_controller.h"

#include <utility>
#include <vector>

ViewController::ViewController(const EngineLibrary& engineLibrary, const Project& project, HWND parent,
                               int width, int height)
    : library(engineLibrary) {
    if (!library.loaded()) return;
    std::vector<const char*> arguments;
    // The C strings point into `project`, which stays unchanged while the engine is created.
    for (const std::string& argument : project.arguments) arguments.push_back(argument.c_str());
    const TinterraProject description{project.assetsPath.c_str(), project.icuDataPath.c_str(),
                                      project.appLibraryPath.c_str(), static_cast<int>(arguments.size()),
                                      arguments.data()};
    runningEngine = library.engineCreate(&description);
    // When the library is absent or creation fails, the handles stay null and engine() or view()
    // shows it.
    if (runningEngine == nullptr) return;
    engineView =
        library.viewCreate(runningEngine, reinterpret_cast<TinterraNativeWindow>(parent), width, height);
}

ViewController::~ViewController() {
    if (engineView != nullptr) library.viewDestroy(engineView);
    if (runningEngine != nullptr) library.engineDestroy(runningEngine);
}

HWND ViewController::viewWindow() const {
    return reinterpret_cast<HWND>(library.viewNativeWindow(engineView));
}

std::optional<LRESULT> ViewController::handleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                             LPARAM lparam) {
    const TinterraWindowMessage offered{reinterpret_cast<TinterraNativeWindow>(window), message, wparam,
                                        lparam};
    intptr_t result = 0;
    // Zero means the view left the message alone, so the window's own handling runs.
    if (library.viewHandleWindowMessage(engineView, &offered, &result) == 0) return std::nullopt;
    return static_cast<LRESULT>(result);
}

void ViewController::forceRedraw() {
    library.viewForceRedraw(engineView);
}

void ViewController::onNextFrame(std::function<void()> callback) {
    // A second call before the frame replaces the stored callback but registers again; the first
    // frame report runs the latest callback and later reports find it empty.
    nextFrame = std::move(callback);
    library.viewOnNextFrame(engineView, &ViewController::frameDrawn, this);
}

void ViewController::frameDrawn(void* self) {
    // Emptied before the call, so the callback runs once even when it registers a new one.
    auto callback = std::exchange(static_cast<ViewController*>(self)->nextFrame, nullptr);
    if (callback) callback();
}

void ViewController::reloadSystemFonts() {
    library.reloadSystemFonts(runningEngine);
}

TinterraPluginRegistrar* ViewController::pluginRegistrar(const char* pluginName) {
    return library.pluginRegistrar(runningEngine, pluginName);
}

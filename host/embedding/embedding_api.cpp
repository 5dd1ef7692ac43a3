// The embedding interface over the Qt engine and view.

#include <cstdio>

#include "qt_engine.h"
#include "qt_view.h"
#include "tinterra_embedding.h"

#ifdef _WIN32
#include <io.h>
#endif

using tinterra::embedding::QtEngine;
using tinterra::embedding::QtView;

// Owns the QtEngine. Destroying it runs ~QtEngine, which removes every URL handler the engine set.
struct TinterraEngine {
    std::unique_ptr<QtEngine> engine;
};

// Keeps the engine it was made with but does not own it. Owns the QtView.
struct TinterraView {
    TinterraEngine* engine;
    std::unique_ptr<QtView> view;
};

extern "C" {

// Returns null when start fails, either because the library lacks the entry symbol or because the
// assets folder does not exist.
TinterraEngine* tinterra_engine_create(const TinterraProject* project) {
    auto engine = QtEngine::start(*project);
    if (!engine) return nullptr;
    return new TinterraEngine{std::move(engine)};
}

void tinterra_engine_destroy(TinterraEngine* engine) {
    delete engine;
}

void tinterra_engine_reload_system_fonts(TinterraEngine* engine) {
    // Reaches every top-level widget of the application, not only this engine's views.
    for (QWidget* widget : QApplication::topLevelWidgets()) engine->engine->reloadSystemFonts(widget);
}

TinterraPluginRegistrar* tinterra_engine_plugin_registrar(TinterraEngine* engine, const char* plugin_name) {
    // Each call adds a new registrar owned by the engine. The pointer stays valid while the engine
    // lives.
    return engine->engine->pluginRegistrar(plugin_name);
}

void tinterra_registrar_set_url_opener(TinterraPluginRegistrar* registrar, const char* scheme,
                                       TinterraUrlOpener opener, void* user_data) {
    // A later opener for the same scheme replaces the earlier one.
    registrar->engine->setUrlOpener(QString::fromUtf8(scheme), opener, user_data);
}

// width and height are physical pixels. The result is null if the parent window cannot be wrapped.
TinterraView* tinterra_view_create(TinterraEngine* engine, TinterraNativeWindow parent, int width,
                                   int height) {
    auto view = QtView::create(*engine->engine, parent, QSize(width, height));
    if (!view) return nullptr;
    return new TinterraView{engine, std::move(view)};
}

void tinterra_view_destroy(TinterraView* view) {
    delete view;
}

TinterraNativeWindow tinterra_view_native_window(TinterraView* view) {
    return view->view->nativeWindow();
}

// Qt runs its own windows' messages; the host's top-level window has nothing for it.
int tinterra_view_handle_window_message(TinterraView*, const TinterraWindowMessage*, intptr_t*) {
    return 0;
}

void tinterra_view_force_redraw(TinterraView* view) {
    view->view->forceRedraw();
}

void tinterra_view_on_next_frame(TinterraView* view, TinterraFrameCallback callback, void* user_data) {
    // The callback runs once, with user_data, after the view's next frame has been drawn.
    view->view->onNextFrame([callback, user_data] { callback(user_data); });
}

// Does nothing outside Windows.
void tinterra_resync_output_streams(void) {
#ifdef _WIN32
    // This library's C runtime may not be the host's: it points its own streams at the console.
    for (FILE* stream : {stdout, stderr})
        if (_fileno(stream) < 0 || _get_osfhandle(_fileno(stream)) < 0) std::freopen("CONOUT$", "w", stream);
#endif
}

}  // extern "C"

/* The interface between a native host program and the engine that runs the game in it.
 *
 * A plain C interface, so that a host built with one compiler (the Windows program is built with
 * MinGW-w64) can load an engine built with another (Qt's own toolchain) at run time. Texts are
 * UTF-8. Every function runs on the host's main thread, which owns the windows and runs the
 * message loop; the engine calls the host back on that thread only.
 *
 * The engine is a shared library ("tinterra_engine.dll" on Windows) that exports the functions
 * below under these names; a host may link it or look them up by name when it runs.
 */
#ifndef TINTERRA_EMBEDDING_H
#define TINTERRA_EMBEDDING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TINTERRA_ENGINE_BUILD) && defined(_WIN32)
#define TINTERRA_ENGINE_EXPORT __declspec(dllexport)
#elif defined(TINTERRA_ENGINE_BUILD)
#define TINTERRA_ENGINE_EXPORT __attribute__((visibility("default")))
#else
#define TINTERRA_ENGINE_EXPORT
#endif

typedef struct TinterraEngine TinterraEngine;
typedef struct TinterraView TinterraView;
typedef struct TinterraPluginRegistrar TinterraPluginRegistrar;

/* A native window: an HWND on Windows, an X11 window id on Linux. */
typedef uintptr_t TinterraNativeWindow;

/* What the host hands the engine to start the game. Relative paths are resolved against the
 * folder of the running program. */
typedef struct TinterraProject {
    const char* assets_path;      /* the game's assets folder */
    const char* icu_data_path;    /* the ICU data file */
    const char* app_library_path; /* the application library, whose entry the engine runs */
    int argument_count;
    const char* const* arguments; /* the command-line arguments after the program name */
} TinterraProject;

/* A top-level window message on Windows; unused elsewhere. */
typedef struct TinterraWindowMessage {
    TinterraNativeWindow window;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
} TinterraWindowMessage;

typedef void (*TinterraFrameCallback)(void* user_data);

/* Opens `url` (UTF-8) outside the program; returns nonzero when it was opened. */
typedef int (*TinterraUrlOpener)(const char* url, void* user_data);

/* Starts an engine on the project: loads the application library. Null when it cannot. */
TINTERRA_ENGINE_EXPORT TinterraEngine* tinterra_engine_create(const TinterraProject* project);
/* Ends the engine. Its views must be destroyed first. */
TINTERRA_ENGINE_EXPORT void tinterra_engine_destroy(TinterraEngine* engine);
/* The system's fonts changed: text is measured and drawn again. */
TINTERRA_ENGINE_EXPORT void tinterra_engine_reload_system_fonts(TinterraEngine* engine);
/* The registrar through which the plugin named `plugin_name` extends the engine; it lives as
 * long as the engine. */
TINTERRA_ENGINE_EXPORT TinterraPluginRegistrar* tinterra_engine_plugin_registrar(TinterraEngine* engine,
                                                                                 const char* plugin_name);
/* Lets the plugin open the web addresses of `scheme` ("https") that the game asks to open. */
TINTERRA_ENGINE_EXPORT void tinterra_registrar_set_url_opener(TinterraPluginRegistrar* registrar,
                                                              const char* scheme, TinterraUrlOpener opener,
                                                              void* user_data);

/* Makes the game's view, `width` × `height` physical pixels, inside `parent`, and runs the
 * application library's entry in it. The view stays hidden until the first redraw. Null when
 * it cannot. */
TINTERRA_ENGINE_EXPORT TinterraView* tinterra_view_create(TinterraEngine* engine, TinterraNativeWindow parent,
                                                          int width, int height);
TINTERRA_ENGINE_EXPORT void tinterra_view_destroy(TinterraView* view);
TINTERRA_ENGINE_EXPORT TinterraNativeWindow tinterra_view_native_window(TinterraView* view);
/* Offers a message of the top-level window to the view first. Nonzero when the view handled it;
 * then `*result` is the message's result. */
TINTERRA_ENGINE_EXPORT int tinterra_view_handle_window_message(TinterraView* view,
                                                               const TinterraWindowMessage* message,
                                                               intptr_t* result);
/* Draws the view again (and shows it, the first time). */
TINTERRA_ENGINE_EXPORT void tinterra_view_force_redraw(TinterraView* view);
/* Calls `callback` once, after the view's next frame has been drawn. */
TINTERRA_ENGINE_EXPORT void tinterra_view_on_next_frame(TinterraView* view, TinterraFrameCallback callback,
                                                        void* user_data);

/* The host has just attached a console: the engine reopens its standard output and error on it. */
TINTERRA_ENGINE_EXPORT void tinterra_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif /* TINTERRA_EMBEDDING_H */

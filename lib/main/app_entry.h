#pragma once

class QWidget;

// The entry is what the hosting program looks up by name in the game library.
#if defined(_WIN32)
#define TINTERRA_APP_ENTRY extern "C" __declspec(dllexport)
#else
#define TINTERRA_APP_ENTRY extern "C" __attribute__((visibility("default")))
#endif

// The entry of the game library, run by the program that hosts it once its Qt application
// exists: loads the fonts, applies the theme and starts the game inside `view` (the host's
// window content), beginning with opening the save.
TINTERRA_APP_ENTRY void tinterra_main(QWidget* view);

// The same, starting at `initialRoute` (a route path such as "/paint/heart-08") instead of the
// default route "/", which shows the Library; an unknown path shows the Library too.
TINTERRA_APP_ENTRY void tinterra_main_at(QWidget* view, const char* initialRoute);

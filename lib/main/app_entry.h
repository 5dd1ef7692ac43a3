#pragma once

class QWidget;

// The entry is what the hosting program looks up by name in the game library.
#if defined(_WIN32)
#define TINTERRA_APP_ENTRY extern "C" __declspec(dllexport)
#else
#define TINTERRA_APP_ENTRY extern "C" __attribute__((visibility("default")))
#endif

// The one entry of the game library, run by the program that hosts it once its Qt application
// exists: puts the desktop's native side in place, loads the fonts, applies the theme and starts
// the game inside `view` (the host's window content), beginning with opening the save.
//
// Two environment variables reach the game through any host: TINTERRA_START_ROUTE, a route path
// such as "/paint/heart-08", starts there instead of at the Library (an unknown path shows the
// Library too); with TINTERRA_QUIT_AFTER_FIRST_FRAME set the program reports the Library's first
// frame on standard output and ends with status 0, which start-up measurements wait for.
TINTERRA_APP_ENTRY void tinterra_main(QWidget* view);

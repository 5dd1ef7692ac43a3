#pragma once

class QWidget;

// The entry of the game library, run by the program that hosts it once its Qt application
// exists: loads the fonts, applies the theme and starts the game inside `view` (the host's
// window content), beginning with opening the save.
extern "C" __attribute__((visibility("default"))) void tinterra_main(QWidget* view);

// The same, starting at `initialRoute` (a route path such as "/paint/heart-08") instead of the
// default route "/", which shows the Library; an unknown path shows the Library too.
extern "C" __attribute__((visibility("default"))) void tinterra_main_at(QWidget* view,
                                                                        const char* initialRoute);

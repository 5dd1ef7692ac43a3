#pragma once

class QWidget;

// The entry of the game library, run by the program that hosts it once its Qt application
// exists: loads the fonts, applies the theme and starts the game inside `view` (the host's
// window content), beginning with opening the save.
extern "C" __attribute__((visibility("default"))) void tinterra_main(QWidget* view);

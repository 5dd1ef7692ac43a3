#pragma once

#include <windows.h>

// Gives `window` a dark title bar when the user chose dark mode for apps and a light one when
// they chose light mode; leaves it alone when the choice cannot be read.
void applyWindowTheme(HWND window);

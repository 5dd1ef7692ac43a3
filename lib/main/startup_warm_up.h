#pragma once

#include <string>

namespace tinterra {

// Starts, on worker threads, the first-use work of the first screen that any thread can do
// because what it fills is shared: registering the game's fonts and reading Qt's font database
// (loadFontsInBackground), and loading ICU's data for the language's numbers. The UI thread
// meanwhile opens the save and shows the window, and builds the screen without stopping for
// each of them at its first text and first number. The first text must come after
// loadFontsFor(), which waits for the fonts.
void warmUpInBackground(const std::string& localeTag);

}  // namespace tinterra

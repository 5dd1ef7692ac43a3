#pragma once

#include <QtGlobal>
#include <string>

namespace tinterra {

// Starts, on worker threads, the first-use work of the first screen that any thread can do
// because what it fills is shared: registering the game's fonts and reading Qt's font database
// (loadFontsInBackground), and loading ICU's data for the language's numbers; reading the
// shipped pictures' catalogue, which the Library's first frame needs, and drawing its tiles'
// card for screens of `pixelRatio`. The UI thread
// meanwhile opens the save and shows the window, and builds the screen without stopping for
// each of them at its first text and first number. The first text must come after
// loadFontsFor(), which waits for the fonts.
void warmUpInBackground(const std::string& localeTag, qreal pixelRatio);

}  // namespace tinterra

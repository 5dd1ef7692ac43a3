#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

namespace tinterra {

// The game's fonts folder: "fonts" in the game's assets folder (gameAssetsFolder).
QString appFontsDirectory();

// The fontconfig configuration laid out with the fonts ("fontconfig/fonts.conf" there): it
// lists the shipped fonts as installed ones, cached from one run to the next, and no others. A
// host that puts it in place before the first text (the Linux launcher does) then calls
// setShippedFontsInstalled(), and the shipped fonts need no registering.
QString shippedFontConfiguration();
void setShippedFontsInstalled();

// Registers every font file (.ttf, .otf, .ttc, .woff, .woff2) of `directory` with the
// application so that styles can name them by family. Returns the families that were added;
// a file that cannot be loaded is skipped (the system's fonts then stand in). A file is
// registered once per run, and the game's own fonts not at all while the shipped configuration
// lists them.
QStringList loadAppFonts(const QString& directory = appFontsDirectory());

// Reading and indexing a font costs start-up time (the CJK collections alone are about 40 MB),
// so the game registers at start only what its language needs: the Latin, Greek and Cyrillic
// family, the icons and the language's own script. The rest follows after the first frame.
void loadFontsFor(std::string_view localeTag);
void loadRemainingFonts();

// The same registration on a worker thread, which then also prepares Qt's font database, so
// that the UI thread can open the save and show the window meanwhile. Until the fonts are in,
// nothing may lay out or draw text (Qt would settle on other fonts for good): loadFontsFor()
// waits for them, so calling it before the first text is enough. `andThen` runs on the same
// worker afterwards: one thread of the pool is left for the screens' own reading.
void loadFontsInBackground(std::string_view localeTag, std::function<void()> andThen = {});

}  // namespace tinterra

#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace tinterra {

// The game's fonts folder: data/assets/fonts beside the program.
QString appFontsDirectory();

// Registers every font file (.ttf, .otf, .ttc, .woff, .woff2) of `directory` with the
// application so that styles can name them by family. Returns the families that were added;
// a file that cannot be loaded is skipped (the system's fonts then stand in). A file is
// registered once per run.
QStringList loadAppFonts(const QString& directory = appFontsDirectory());

// Reading and indexing a font costs start-up time (the CJK collections alone are about 40 MB),
// so the game registers at start only what its language needs: the Latin, Greek and Cyrillic
// family, the icons and the language's own script. The rest follows after the first frame.
void loadFontsFor(std::string_view localeTag);
void loadRemainingFonts();

// Reads the system's fonts into Qt's font database and looks up the fonts that stand in for
// characters the language's families lack. Both results are shared by every thread, and both
// take milliseconds the first time, so a worker can do this while the first screen is built.
void prepareFontDatabase(std::string_view localeTag);

}  // namespace tinterra

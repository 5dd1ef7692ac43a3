#pragma once

#include <QString>
#include <QStringList>

namespace tinterra {

// The game's fonts folder: data/assets/fonts beside the program.
QString appFontsDirectory();

// Registers every font file (.ttf, .otf, .ttc, .woff, .woff2) of `directory` with the
// application so that styles can name them by family. Returns the families that were added;
// a file that cannot be loaded is skipped (the system's fonts then stand in).
QStringList loadAppFonts(const QString& directory = appFontsDirectory());

}  // namespace tinterra

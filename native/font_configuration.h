#pragma once

#include <QString>

namespace tinterra::native {

// Makes fontconfig read the configuration in `file` instead of the system's, for the rest of
// the run. It must come before anything reads fonts (the first text does). Returns false, and
// changes nothing, when the file is missing or cannot be read or lists no fonts.
bool useFontConfiguration(const QString& file);

}  // namespace tinterra::native

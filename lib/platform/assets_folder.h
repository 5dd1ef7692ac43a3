#pragma once

#include <QString>

namespace tinterra {

// The game's assets (pictures, translations, fonts and their configuration): "data/assets" beside
// the program in a build and in the Windows folder, otherwise "share/tinterra" beside the
// program's "bin" folder, where a Linux install puts them (under /usr, /usr/local, /opt/tinterra
// or a home folder alike).
QString gameAssetsFolder();

}  // namespace tinterra

#pragma once

#include <QString>

namespace tinterra::native {

// Puts the desktop's answers in place for the game, before it starts: the platform channel with
// the data folders and the image actions and, where fonts come through fontconfig, the game's own
// font configuration `fontConfiguration` (unless the user named one in FONTCONFIG_FILE). Returns
// true when that configuration now serves the shipped fonts as installed ones, so that the game
// needs not register them itself; elsewhere (Windows) the game registers them.
bool installDesktopSide(const QString& fontConfiguration);

}  // namespace tinterra::native

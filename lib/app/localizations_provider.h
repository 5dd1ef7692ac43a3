#pragma once

#include <QString>
#include <string>
#include <vector>

#include "l10n/game_localizations.h"
#include "platform/state_container.h"

namespace tinterra {

// The messages of the language the game speaks now: the platform's preferred languages,
// resolved against the supported ones, loaded from the shipped catalogues.
extern const Provider<GameLocalizations> localizationsProvider;

// The platform's preferred languages, most preferred first.
std::vector<std::string> preferredLocales();

// The game's assets folder: data/assets beside the program.
QString appAssetsDirectory();

}  // namespace tinterra

#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "l10n/game_localizations.h"
#include "platform/state_container.h"

namespace tinterra {

// The messages of the language the game speaks now: the player's chosen language when the
// settings name one, else the platform's preferred languages resolved against the supported
// ones; loaded from the shipped catalogues.
extern const Provider<GameLocalizations> localizationsProvider;

// The supported tag the game speaks for a chosen language (none: follow `preferred`).
std::string chosenLocaleTag(const std::optional<std::string>& language,
                            const std::vector<std::string>& preferred);

// The platform's preferred languages, most preferred first.
std::vector<std::string> preferredLocales();

}  // namespace tinterra

#pragma once

#include <filesystem>
#include <string_view>

#include "l10n/game_localizations.h"

namespace tinterra {

// The messages for a locale tag: the built-in English catalogues for British and American
// English, otherwise the catalogue file "l10n/<tag>.json" below `assetsRoot` for the matched
// supported tag. A file that is missing, malformed or breaks any rule of validCatalog is not
// used at all: the result is then English with the tag "en". Never fails.
GameLocalizations loadGameLocalizations(std::string_view localeTag, const std::filesystem::path& assetsRoot);

// The English catalogue with the formats of `localeTag`'s matched supported tag, whether or not
// a catalogue file exists for it.
GameLocalizations formatsForLocale(std::string_view localeTag);

}  // namespace tinterra

#include "main/startup_warm_up.h"

#include "app/app_fonts.h"
#include "l10n/english_catalog.h"
#include "l10n/game_localizations.h"

namespace tinterra {

void warmUpInBackground(const std::string& localeTag) {
    loadFontsInBackground(localeTag, [localeTag] {
        // Formatting a number once loads the locale's data into ICU's own caches.
        GameLocalizations(localeTag, sharedEnglishCatalog()).number(1);
    });
}

}  // namespace tinterra

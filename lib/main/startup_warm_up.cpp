#include "main/startup_warm_up.h"

#include "app/app_fonts.h"
#include "app/theme.h"
#include "catalogue/asset_catalogue_source.h"
#include "controls/picture_tile.h"
#include "l10n/english_catalog.h"
#include "l10n/game_localizations.h"

namespace tinterra {

void warmUpInBackground(const std::string& localeTag, qreal pixelRatio) {
    // One worker does it all, one piece after the other: the second core is the UI thread's.
    std::function<void()> readCatalogue = AssetCatalogueSource::readCatalogueAhead();
    loadFontsInBackground(localeTag, [localeTag, readCatalogue, pixelRatio] {
        // Formatting a number once loads the locale's data into ICU's own caches.
        GameLocalizations(localeTag, sharedEnglishCatalog()).number(1);
        readCatalogue();
        PictureTile::prepareCard(theme::library::rowTileSize, pixelRatio);
    });
}

}  // namespace tinterra

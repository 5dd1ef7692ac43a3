/*
 * Picks the language tag the game speaks and loads its catalogues from the game's assets folder. A
 * language chosen in the settings wins and is matched against the supported tags. Without one, the
 * platform's UI languages, most preferred first, are resolved instead.
 */
#include "app/localizations_provider.h"

#include <QLocale>

#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"
#include "platform/assets_folder.h"
#include "platform/file_path.h"
#include "state/settings_store.h"

namespace tinterra {

std::vector<std::string> preferredLocales() {
    std::vector<std::string> locales;
    for (const QString& name : QLocale::system().uiLanguages()) locales.push_back(name.toStdString());
    return locales;
}

std::string chosenLocaleTag(const std::optional<std::string>& language,
                            const std::vector<std::string>& preferred) {
    return language ? matchLocale(*language) : resolvePreferredLocales(preferred);
}

const Provider<GameLocalizations> localizationsProvider("localizationsProvider", [](Ref& ref) {
    const std::string tag =
        chosenLocaleTag(ref.watch(settingsProvider)->state().language, preferredLocales());
    return loadGameLocalizations(tag, filePathOf(gameAssetsFolder()));
});

}  // namespace tinterra

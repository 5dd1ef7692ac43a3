#include "app/localizations_provider.h"

#include <QCoreApplication>
#include <QLocale>

#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"

namespace tinterra {

std::vector<std::string> preferredLocales() {
    std::vector<std::string> locales;
    for (const QString& name : QLocale::system().uiLanguages()) locales.push_back(name.toStdString());
    return locales;
}

QString appAssetsDirectory() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets");
}

const Provider<GameLocalizations> localizationsProvider("localizationsProvider", [](Ref&) {
    const std::string tag = resolvePreferredLocales(preferredLocales());
    return loadGameLocalizations(tag, appAssetsDirectory().toStdString());
});

}  // namespace tinterra

/*
 * Installs Qt's own "qtbase" translation for the game's matched locale and keeps at most one of
 * them installed. Each call first removes and deletes the translator from the previous call. It
 * then loads a new one unless the language is English or no translation file loads.
 */
#include "l10n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "l10n/locale_resolution.h"

namespace tinterra {
namespace {

// Builds the QLocale from the tag of the LocaleId that localeFromTag returns, with "-" changed to
// "_".
QLocale qtLocale(std::string_view localeTag) {
    const LocaleId id = localeFromTag(localeTag);
    // QLocale understands "zh_Hant_TW"-style names with script and country.
    return QLocale(QString::fromStdString(id.tag()).replace(u'-', u'_'));
}

}  // namespace

bool installQtTranslations(std::string_view localeTag) {
    // A QPointer turns null by itself if the translator is deleted elsewhere, for example together
    // with the application that parents it.
    static QPointer<QTranslator> installed;
    if (QCoreApplication::instance() == nullptr) return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const std::string tag = matchLocale(localeTag);
    // Qt's built-in texts are English already.
    if (tag.rfind("en", 0) == 0) return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // load searches Qt's translations directory for "qtbase_" followed by forms of the locale
    // name. If it fails, the translator is deleted and nothing stays installed.
    if (!translator->load(qtLocale(tag), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace tinterra

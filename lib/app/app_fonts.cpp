#include "app/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>
#include <array>
#include <functional>

#include "app/build_theme.h"

namespace tinterra {

namespace {

struct ScriptFonts {
    const char* filePrefix;
    std::array<const char*, 4> languages;  // language tags or their beginnings
};

// Scripts that the base family lacks, with the languages written in them.
constexpr std::array<ScriptFonts, 6> scriptFonts{{
    {"NotoSansArabic", {"ar", "ur"}},
    {"NotoSansHebrew", {"he"}},
    {"NotoSansDevanagari", {"hi"}},
    {"NotoSansBengali", {"bn"}},
    {"NotoSansThai", {"th"}},
    {"NotoSansCJK", {"ja", "ko", "zh"}},
}};

bool isBaseFont(const QString& file) {
    if (file.startsWith(QLatin1String("Roboto"))) return false;  // printed numbers only
    for (const ScriptFonts& script : scriptFonts)
        if (file.startsWith(QLatin1String(script.filePrefix))) return false;
    return true;
}

bool isScriptOf(const QString& file, std::string_view localeTag) {
    for (const ScriptFonts& script : scriptFonts) {
        if (!file.startsWith(QLatin1String(script.filePrefix))) continue;
        for (const char* language : script.languages)
            if (language && localeTag.starts_with(language)) return true;
    }
    return false;
}

QSet<QString>& registeredFiles() {
    static QSet<QString> files;
    return files;
}

QStringList registerFonts(const QString& directory, const std::function<bool(const QString&)>& wanted) {
    const QStringList patterns{"*.ttf", "*.otf", "*.ttc", "*.woff", "*.woff2"};
    QStringList families;
    const QDir folder(directory);
    for (const QString& file : folder.entryList(patterns, QDir::Files, QDir::Name)) {
        const QString path = folder.absoluteFilePath(file);
        if (!wanted(file) || registeredFiles().contains(path)) continue;
        registeredFiles().insert(path);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family)) families << family;
        }
    }
    return families;
}

}  // namespace

QString appFontsDirectory() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/fonts");
}

QStringList loadAppFonts(const QString& directory) {
    return registerFonts(directory, [](const QString&) { return true; });
}

void loadFontsFor(std::string_view localeTag) {
    registerFonts(appFontsDirectory(), [localeTag](const QString& file) {
        return isBaseFont(file) || isScriptOf(file, localeTag);
    });
}

void prepareFontDatabase(std::string_view localeTag) {
    QFontDatabase::families();
    QFont font;
    font.setFamilies(fontFamiliesFor(localeTag));
    QFontMetricsF(font).height();
}

void loadRemainingFonts() {
    loadAppFonts(appFontsDirectory());
}

}  // namespace tinterra

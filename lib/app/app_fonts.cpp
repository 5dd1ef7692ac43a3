#include "app/app_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "platform/assets_folder.h"
#include "platform/on_worker.h"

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

// Fonts no text needs at the start: the printed numbers, and emoji, which only what a child
// types may hold.
constexpr std::array<const char*, 2> laterFonts{"Roboto", "NotoColorEmoji"};

bool isBaseFont(const QString& file) {
    for (const char* prefix : laterFonts)
        if (file.startsWith(QLatin1String(prefix))) return false;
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

QString fontsDirectory() {
    return gameAssetsFolder() + QStringLiteral("/fonts");
}

std::atomic<bool>& shippedFontsInstalled() {
    static std::atomic<bool> installed = false;
    return installed;
}

bool installedAlready(const QString& directory) {
    return shippedFontsInstalled() &&
           QFileInfo(directory).canonicalFilePath() == QFileInfo(fontsDirectory()).canonicalFilePath();
}

QStringList registerFonts(const QString& directory, const std::function<bool(const QString&)>& wanted) {
    if (installedAlready(directory)) return {};
    static std::mutex registering;  // the UI thread and the start-up worker
    const std::lock_guard lock(registering);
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

// Done once the fonts that loadFontsInBackground() registers are in; until then, no text.
std::shared_future<void>& backgroundFonts() {
    static std::shared_future<void> registered;
    return registered;
}

void waitForBackgroundFonts() {
    if (backgroundFonts().valid()) backgroundFonts().wait();
}

void registerFontsFor(std::string_view localeTag) {
    registerFonts(fontsDirectory(), [localeTag](const QString& file) {
        return isBaseFont(file) || isScriptOf(file, localeTag);
    });
}

}  // namespace

QString appFontsDirectory() {
    return fontsDirectory();
}

QString shippedFontConfiguration() {
    return gameAssetsFolder() + QStringLiteral("/fontconfig/fonts.conf");
}

void setShippedFontsInstalled() {
    shippedFontsInstalled() = true;
}

QStringList loadAppFonts(const QString& directory) {
    waitForBackgroundFonts();
    return registerFonts(directory, [](const QString&) { return true; });
}

void loadFontsFor(std::string_view localeTag) {
    waitForBackgroundFonts();
    registerFontsFor(localeTag);
}

void loadFontsInBackground(std::string_view localeTag, std::function<void()> andThen) {
    auto registered = std::make_shared<std::promise<void>>();
    backgroundFonts() = registered->get_future().share();
    startOnPool(QThreadPool::globalInstance(), [registered, tag = std::string(localeTag), andThen] {
        try {
            registerFontsFor(tag);
        } catch (...) {
            // Text then falls back to the system's fonts; nothing may wait for good.
        }
        registered->set_value();
        // Qt reads the system's fonts into its database at the first text, and looks up the
        // fonts that stand in for characters the language's families lack. Both results are
        // shared by every thread, and both take milliseconds.
        QFontDatabase::families();
        QFont font;
        font.setFamilies(fontFamiliesFor(tag));
        QFontMetricsF(font).height();
        if (andThen) andThen();
    });
}

void loadRemainingFonts() {
    loadAppFonts(appFontsDirectory());
}

}  // namespace tinterra

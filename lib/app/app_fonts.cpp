#include "app/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace tinterra {

QString appFontsDirectory() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/fonts");
}

QStringList loadAppFonts(const QString& directory) {
    const QStringList patterns{"*.ttf", "*.otf", "*.ttc", "*.woff", "*.woff2"};
    QStringList families;
    for (const QString& file : QDir(directory).entryList(patterns, QDir::Files, QDir::Name)) {
        int id = QFontDatabase::addApplicationFont(QDir(directory).filePath(file));
        if (id < 0) continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family)) families << family;
        }
    }
    return families;
}

}  // namespace tinterra

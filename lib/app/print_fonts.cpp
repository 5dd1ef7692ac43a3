#include "app/print_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QPaintDevice>

#include "app/app_fonts.h"

namespace tinterra {

bool loadPrintFonts(const QString& folder) {
    const QDir dir(folder);
    bool added = false;
    for (const QString& file : dir.entryList({QStringLiteral("Roboto-*.ttf")}, QDir::Files)) {
        added = QFontDatabase::addApplicationFont(dir.filePath(file)) != -1 || added;
    }
    return added && QFontDatabase::families().contains(QLatin1String(kPrintFontFamily));
}

void ensurePrintFonts() {
    static bool attempted = false;
    if (attempted) return;
    attempted = true;
    if (QFontDatabase::families().contains(QLatin1String(kPrintFontFamily))) return;
    loadPrintFonts(appFontsDirectory());
}

QFont printFont(double pixels, const QPaintDevice& device) {
    ensurePrintFonts();
    QFont font(QString::fromLatin1(kPrintFontFamily));
    font.setWeight(QFont::DemiBold);
    // Points, because QFont takes pixel sizes only as whole numbers.
    font.setPointSizeF(pixels * 72.0 / device.logicalDpiY());
    // Pages are printed at full resolution: keep the outlines as designed.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace tinterra

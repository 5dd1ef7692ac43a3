/*
 * Renders the numbers 1 to 36 in white into one transparent square atlas, one spriteTile-sized
 * tile per number at glyphTile(index), using the theme's first text family at a heavy weight.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "app/theme.h"
#include "canvas/sprites.h"

namespace tinterra {
namespace {

// Index i holds the number i + 1, and numbers 1 to 9 use the larger pixel size.
constexpr int glyphCount = 36;
constexpr int oneDigitSize = 46;
constexpr int twoDigitSize = 38;
constexpr int glyphWeight = 800;

QFont glyphFont(int pixelSize) {
    QFont font(QString::fromLatin1(theme::fonts::textFamilies[0]));
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(glyphWeight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QImage drawGlyphAtlas() {
    // The atlas side is glyphColumns tiles. If the image cannot be made it comes back null and
    // nothing is drawn.
    QImage atlas(spriteTile * glyphColumns, spriteTile * glyphColumns, QImage::Format_ARGB32_Premultiplied);
    if (atlas.isNull()) return atlas;
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(theme::colours::white);
    const QFont small = glyphFont(twoDigitSize);
    const QFont large = glyphFont(oneDigitSize);
    for (int index = 0; index < glyphCount; ++index) {
        const QString text = QString::number(index + 1);
        const QFont& font = index < 9 ? large : small;
        const QFontMetricsF metrics(font);
        const QRectF tile = glyphTile(index);
        // Centred by the measured advance and line height, as a text layout would place it.
        const double width = metrics.horizontalAdvance(text);
        const double left = tile.left() + (spriteTile - width) / 2;
        // This centres the line box vertically: half of the spare height above it, then the ascent
        // down to the baseline.
        const double baseline = tile.top() + (spriteTile - metrics.height()) / 2 + metrics.ascent();
        painter.setFont(font);
        painter.drawText(QPointF(left, baseline), text);
    }
    return atlas;
}

}  // namespace tinterra

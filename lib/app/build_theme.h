#pragma once

#include <QFont>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <string_view>

#include "app/theme.h"

class QPainter;

namespace tinterra {

// The single dark theme of the game, in the toolkit's terms: a palette for the widgets that
// still draw through the style and the base font that every text style derives from.
struct Theme {
    QPalette palette;
    QFont font;
};

// The text families for a language, in fallback order; the CJK family matches its script.
QStringList fontFamiliesFor(std::string_view localeTag);

Theme buildTheme(std::string_view localeTag = {});

// The font of a text style on top of the theme's base font (families and hinting).
QFont fontFor(const theme::TextStyle& style, const QFont& base);
// The same, on the application's current base font.
QFont fontFor(const theme::TextStyle& style);

// The icon font at a pixel size.
QFont iconFont(int pixelSize);

// Whether an icon points along the reading direction (arrows, chevrons): such icons turn round
// in right-to-left languages.
bool followsReadingDirection(char16_t glyph);
// Draws an icon glyph centred in `box` in the painter's font and pen, mirrored for a
// right-to-left `direction` when it follows the reading direction.
void drawIcon(QPainter& painter, const QRectF& box, char16_t glyph, Qt::LayoutDirection direction);

// The coral-to-orange fill of primary buttons and cards, left to right across `box`.
QLinearGradient primaryGradient(const QRectF& box);

}  // namespace tinterra

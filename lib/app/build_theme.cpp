/*
 * Builds the game's dark theme from the colours, text sizes and font families in theme.h, along
 * with helpers that derive fonts, draw icons and make the primary gradient. buildTheme gives
 * Active and Inactive one shared palette and gives Disabled only dimmed text over the same
 * backgrounds. It then sets the base font, whose families depend on the locale. fontFor layers a
 * text style over that base font or over the application's current font.
 */
#include "app/build_theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <iterator>

namespace tinterra {

namespace {

QString cjkFamilyFor(std::string_view localeTag) {
    // The prefixes are tried in this order because "zh-Hant" also starts with "zh". Checking "zh"
    // first would send Traditional Chinese to the Simplified family.
    if (localeTag.starts_with("ja")) return theme::fonts::cjkJapanese;
    if (localeTag.starts_with("ko")) return theme::fonts::cjkKorean;
    if (localeTag.starts_with("zh-Hant")) return theme::fonts::cjkTraditional;
    if (localeTag.starts_with("zh")) return theme::fonts::cjkSimplified;
    // Han in other languages: Japanese forms, the family most readers expect in Latin UIs.
    return theme::fonts::cjkJapanese;
}

}  // namespace

QStringList fontFamiliesFor(std::string_view localeTag) {
    QStringList families;
    for (const char* family : theme::fonts::textFamilies) families << QString::fromLatin1(family);
    families << cjkFamilyFor(localeTag);
    return families;
}

Theme buildTheme(std::string_view localeTag) {
    using namespace theme::colours;
    Theme theme;
    QPalette& palette = theme.palette;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, lightText);
        palette.setColor(group, QPalette::Base, surface);
        palette.setColor(group, QPalette::AlternateBase, bar);
        palette.setColor(group, QPalette::Text, lightText);
        palette.setColor(group, QPalette::PlaceholderText, dim);
        palette.setColor(group, QPalette::Button, surface);
        palette.setColor(group, QPalette::ButtonText, lightText);
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, onPrimary);
        palette.setColor(group, QPalette::ToolTipBase, snackBar);
        palette.setColor(group, QPalette::ToolTipText, lightText);
        palette.setColor(group, QPalette::Link, secondary);
        palette.setColor(group, QPalette::BrightText, error);
        palette.setColor(group, QPalette::Mid, outline);
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dim);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    palette.setColor(QPalette::Disabled, QPalette::Button, surface);

    QFont& font = theme.font;
    font.setFamilies(fontFamiliesFor(localeTag));
    // The cast truncates, so a size of 14.5 gives 14 pixels here, while fontFor rounds the same
    // size with qRound to 15.
    font.setPixelSize(static_cast<int>(theme::text::bodyMedium.size));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return theme;
}

QFont fontFor(const theme::TextStyle& style, const QFont& base) {
    QFont font = base;
    font.setPixelSize(qRound(style.size));
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

QFont fontFor(const theme::TextStyle& style) {
    return fontFor(style, QGuiApplication::font());
}

QFont iconFont(int pixelSize) {
    QFont font(QString::fromLatin1(theme::fonts::icons));
    font.setPixelSize(pixelSize);
    // NoFontMerging keeps Qt from filling a code point the icon font lacks with a glyph from
    // another font, which would show an unrelated character.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool followsReadingDirection(char16_t glyph) {
    static constexpr char16_t directional[] = {
        0xE5C4,  // arrow_back
        0xE5C8,  // arrow_forward
        0xE5CB,  // chevron_left
        0xE5CC,  // chevron_right
        0xE5E0,  // arrow_back_ios
        0xE5E1,  // arrow_forward_ios
        0xE408,  // navigate_before
        0xE409,  // navigate_next
    };
    return std::find(std::begin(directional), std::end(directional), glyph) != std::end(directional);
}

void drawIcon(QPainter& painter, const QRectF& box, char16_t glyph, Qt::LayoutDirection direction) {
    const QString text(QChar(static_cast<char16_t>(glyph)));
    if (direction != Qt::RightToLeft || !followsReadingDirection(glyph)) {
        painter.drawText(box, Qt::AlignCenter, text);
        return;
    }
    painter.save();
    // Translating by twice the box centre and then flipping x maps x to 2·cx − x, which mirrors
    // about the box's vertical centre line. For a box from 10 to 30, cx is 20 and the left edge 10
    // lands on 30, so the glyph stays inside its box.
    painter.translate(box.center().x() * 2, 0);
    painter.scale(-1, 1);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

QLinearGradient primaryGradient(const QRectF& box) {
    // Running from top-left to top-right makes the gradient horizontal, the same on every row of
    // the box.
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, theme::controls::buttonGradientStart);
    gradient.setColorAt(1, theme::controls::buttonGradientEnd);
    return gradient;
}

}  // namespace tinterra

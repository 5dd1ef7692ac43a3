#pragma once

#include <QColor>
#include <QEasingCurve>
#include <chrono>

#include "app/theme.h"

namespace tinterra {

// A theme colour with another alpha (0..255).
inline QColor translucent(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Code points of the rounded Material icons of the paint screen.
namespace paint_icons {
inline constexpr char16_t back = 0xE5C4;     // arrow_back
inline constexpr char16_t timer = 0xE425;    // timer
inline constexpr char16_t star = 0xE838;     // star
inline constexpr char16_t find = 0xE8B6;     // search
inline constexpr char16_t brush = 0xE3AE;    // brush
inline constexpr char16_t bucket = 0xE23A;   // format_color_fill
inline constexpr char16_t eraser = 0xF0FF;   // cleaning_services
inline constexpr char16_t sparkle = 0xE65F;  // auto_awesome
inline constexpr char16_t numbers = 0xF045;  // pin
inline constexpr char16_t fit = 0xEA10;      // fit_screen
inline constexpr char16_t print = 0xE8AD;    // print
}  // namespace paint_icons

// The round button of the top bar and the tools column.
struct RoundToolStyle {
    QColor defaultAccent = theme::colours::yellow;
    QColor fill = translucent(theme::colours::white, 20);          // enabled, white at 8 %
    QColor disabledFill = translucent(theme::colours::white, 10);  // white at 4 %
    double glowAlpha = 0.45;
    double glowBlur = 14;
    double glowSpread = 1;
    QColor activeIcon = theme::colours::background;
    QColor icon = theme::colours::lightText;
    QColor disabledIcon = theme::colours::dim;
    double iconFraction = 0.5;  // of the diameter

    QColor badgeFill = theme::colours::coral;
    QColor disabledBadgeFill = theme::colours::outline;
    QColor badgeBorder = theme::colours::background;
    double badgeBorderWidth = 2;
    double badgeOutside = 4;  // how far the badge reaches past the circle's top-right corner
    double badgePaddingX = 5;
    theme::TextStyle badgeText{11, 800, 0, 0, theme::colours::white};

    double labelGap = 4;  // between the circle and its label
    theme::TextStyle label{11, 600, 0, 0, theme::colours::mutedText};
    int labelMaxLines = 2;  // long words wrap, then the last line ends in an ellipsis

    std::chrono::milliseconds fade{220};
    QEasingCurve::Type fadeCurve = QEasingCurve::OutCubic;
    std::chrono::milliseconds press{260};
    double pressShrink = 0.12;  // the circle shrinks to 88 % and springs back
};

// The timer and score pills of the top bar.
struct TopBarStyle {
    int backSize = 42;
    int sidePadding = 12;
    int verticalPadding = 8;
    int pillGap = 8;  // between the timer pill and the score pill

    int timerIcon = 16;
    QColor timerIconColour = theme::colours::mutedText;
    std::chrono::milliseconds timerRefresh{500};

    int starIcon = 17;
    QColor starColour = theme::colours::yellow;
    int starGap = 4;
    QColor scoreFill = translucent(theme::colours::yellow, 41);  // 16 %
    theme::TextStyle score{15, 800};
    int scorePaddingX = 12;
    int scorePaddingY = 7;

    int badgeGap = 6;
    int badgePaddingX = 6;
    int badgePaddingY = 1;
    QColor doubleBadge = theme::colours::orange;
    QColor tripleBadge = theme::colours::coral;
    theme::TextStyle badgeText{12, 900, 0, 0, theme::colours::background};
    std::chrono::milliseconds badgeChange{250};
    QEasingCurve::Type badgeCurve = QEasingCurve::OutBack;

    std::chrono::milliseconds bump{380};
    double bumpGrowth = 0.18;
    double bumpRise = 0.3;  // the share of the bump spent growing
};

// The tools column at the right edge.
struct ToolsColumnStyle {
    int width = 78;
    int toolSize = 46;
    int gap = 14;
    int leastGap = 3;  // what the gap shrinks to in a short window before the labels go
    int padding = 8;   // above the first and below the last tool, never more than the gap
    QColor scrollSign = theme::colours::mutedText;
    QColor fillAccent = theme::colours::teal;
    QColor eraserAccent = theme::colours::violet;
    QColor sparkleAccent = theme::colours::yellow;
    QColor numbersAccent = theme::colours::blue;
    double wheelStep = 40;
};

// The banner over the painting while the save cannot be written.
struct SaveBannerStyle {
    QColor fill = translucent(theme::colours::coral, 36);
    QColor border = translucent(theme::colours::coral, 102);
    int margin = 12;
    int padding = 12;
    int radius = 16;
    int gap = 12;
    theme::TextStyle text{14, 600};
    QColor button = theme::colours::coral;
};

// The screen around the painting.
struct PaintScreenStyle {
    QColor background = theme::colours::background;
    std::chrono::milliseconds saveDelay{1500};    // a stream of changes is saved this often
    std::chrono::milliseconds finishPause{1500};  // finishing effects before the complete screen
    double findKeepsScaleFrom = 22;               // pixels per cell
    double findScale = 30;
};

}  // namespace tinterra

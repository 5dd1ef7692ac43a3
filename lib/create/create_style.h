#pragma once

#include <QColor>

#include "app/theme.h"

namespace tinterra {

// Code points of the rounded Material icons of the create screen and its card.
namespace create_icons {
inline constexpr char16_t addPhoto = 0xE43E;  // add_photo_alternate
inline constexpr char16_t photo = 0xE410;     // photo
inline constexpr char16_t brush = 0xE3AE;     // brush
inline constexpr char16_t close = 0xE5CD;     // close
inline constexpr char16_t remove = 0xE872;    // delete
}  // namespace create_icons

// The create screen: the intro, the drop area before a photo, then the preview beside the
// choices (below them on narrow windows).
struct CreateScreenStyle {
    int maxWidth = 1000;
    int side = 24;
    int top = 12;
    int bottom = 24;
    int introGap = 6;     // between the intro's lines
    int sectionGap = 20;  // between the intro and what follows
    theme::TextStyle title = theme::text::headlineMedium;
    theme::TextStyle intro = theme::text::titleMedium;
    theme::TextStyle hint{15, 400, 0, 1.3, theme::colours::mutedText};
    theme::TextStyle problem{15, 700, 0, 0, theme::colours::coral};

    QColor dropFill = theme::hex(0xFFFFFF, 10);    // white at 4 %
    QColor dropBorder = theme::hex(0xFFFFFF, 56);  // white at 22 %
    int dropRadius = 24;
    double dropBorderWidth = 2;
    double dropDash = 6;
    int dropMinHeight = 260;
    int dropButtonWidth = 260;
    int dropIcon = 56;
    QColor dropIconColour = theme::colours::dim;
    int dropGap = 14;

    QColor previewFill = theme::colours::surface;
    int previewRadius = 20;
    int previewPadding = 16;
    int previewMinSide = 220;
    theme::TextStyle previewWaiting{15, 600, 0, 0, theme::colours::mutedText};

    int controlsWidth = 320;
    int controlsGap = 28;  // between the preview and the choices
    int labelGap = 10;     // between a choice's label and its control
    int choiceGap = 22;    // between two choices
    int buttonGap = 12;    // between the two buttons
    theme::TextStyle label = theme::text::titleMedium;
    theme::TextStyle count{15, 700, 0, 0, theme::colours::mutedText};
    int chipGap = 8;
    QColor chipSelected = theme::colours::yellow;
    QColor chipSelectedText = theme::colours::background;
    QColor chipFill = theme::hex(0xFFFFFF, 36);  // white at 14 %
    QColor chipText = theme::colours::lightText;

    int narrowBelow = 760;  // window width under which the choices go below the preview
};

// The colour slider: a rounded track filled up to a round knob.
struct ColourSliderStyle {
    int height = 36;
    double track = 8;
    QColor trackColour = theme::hex(0xFFFFFF, 38);  // white at 15 %
    QColor fillColour = theme::colours::coral;
    double knob = 26;
    QColor knobColour = theme::colours::white;
    QColor knobRing = theme::colours::coral;
    double knobRingWidth = 3;
    QColor focusRing = theme::hex(0xFFFFFF, 90);
};

// The Library's card that opens the create screen.
struct CreateCardStyle {
    int side = 20;
    int above = 16;
    int padding = 16;
    int radius = 20;
    QColor gradientStart = theme::hex(0x2E7D8C);  // teal-blue, apart from the coral resume card
    QColor gradientEnd = theme::hex(0x5B4BB7);
    QColor shadow = theme::hex(0x4ECDC4, 70);
    int shadowOffset = 6;
    int shadowBlur = 18;
    int iconBox = 56;
    QColor iconFill = theme::hex(0x000000, 64);  // black at 25 %
    int iconRadius = 16;
    int icon = 30;
    QColor iconColour = theme::colours::white;
    int gap = 14;
    theme::TextStyle title{17, 800, 0, 0, theme::colours::white};
    theme::TextStyle detail{14, 600, 0, 0, theme::hex(0xFFFFFF, 217)};  // white at 85 %
    int textGap = 4;
    QColor pillFill = theme::colours::white;
    QColor pillText = theme::colours::background;
};

// The small delete button on a tile of "My pictures".
struct DeleteBadgeStyle {
    int size = 30;
    int margin = 6;  // from the card's top corner
    int icon = 18;
    QColor fill = theme::hex(0x140F1C, 200);
    QColor hoverFill = theme::colours::coral;
    QColor iconColour = theme::colours::lightText;
};

}  // namespace tinterra

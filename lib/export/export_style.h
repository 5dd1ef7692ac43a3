#pragma once

#include <QColor>

#include "app/theme.h"

namespace tinterra {

// Code points of the rounded Material icons of the export and print controls.
namespace export_icons {
inline constexpr char16_t share = 0xE80D;     // share
inline constexpr char16_t download = 0xF090;  // download
inline constexpr char16_t print = 0xE8AD;     // print
inline constexpr char16_t check = theme::icons::check;
}  // namespace export_icons

// A choice chip of the print modes.
struct ModeChipStyle {
    int height = 36;
    int paddingX = 14;
    int radius = 10;
    int icon = 18;
    int iconGap = 6;
    theme::TextStyle label{14, 700};
    QColor selectedFill = theme::hex(0xFF6B6B, 46);  // coral at 18 %
    QColor selectedBorder = theme::colours::coral;
    QColor fill = theme::hex(0xFFFFFF, 10);  // white at 4 %
    QColor border = theme::colours::outline;
    QColor selectedText = theme::colours::lightText;
    QColor text = theme::colours::mutedText;
    QColor focusRing = theme::colours::lightText;
    double disabledOpacity = theme::controls::disabledOpacity;
};

// The print options panel.
struct PrintOptionsStyle {
    int side = 20;    // left and right of the column
    int bottom = 20;  // below it
    int headingGap = 8;
    int hintGap = 16;
    int chipGap = 8;
    int chipsGap = 16;           // below the chips
    double previewShare = 0.38;  // of the window's height
    int previewMin = 160;
    int previewMax = 400;
    int previewGap = 12;
    int fitsGap = 16;
    int errorGap = 12;
    int actionGap = 8;  // between the print button and "Cancel"
    theme::TextStyle heading = theme::text::headlineMedium;
    theme::TextStyle hint{15, 400, 0, 1.3, theme::colours::mutedText};
    theme::TextStyle fits{14, 600, 0, 0, theme::colours::mutedText};
    theme::TextStyle error{15, 600, 0, 1.3, theme::colours::coral};
    QColor cancel = theme::colours::mutedText;
    ModeChipStyle chip;
};

}  // namespace tinterra

#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QPointF>
#include <QSizeF>
#include <chrono>

#include "app/theme.h"

namespace tinterra {

// The look of the palette bar. Sizes are logical pixels around a chip's centre; the chip colours
// come from the picture, everything else from the theme.
struct PaletteBarStyle {
    // A theme colour with another alpha (0..255).
    static QColor withAlpha(QColor colour, int alpha) {
        colour.setAlpha(alpha);
        return colour;
    }

    double edgeSpace = 16;  // before the first and after the last slot
    double slotWidth = 60;  // of an unfinished chip
    int height = 92;
    double restDrop = 6;   // a lowered chip sits this far below the bar's middle
    double raiseLift = 8;  // a raised chip sits this much higher

    double chipRadius = 23;
    double ringRadius = 27.5;
    double ringStroke = 3;
    double trackAlpha = 0.12;      // the empty ring
    double arcAlpha = 0.55;        // the filled arc of a lowered chip ..
    double arcAlphaRaised = 0.45;  // .. and what raising it adds
    double selectionRadius = 24.5;
    double selectionStroke = 3;
    double glowRadius = 24;
    QPointF glowOffset{0, 4};
    double glowAlpha = 0.45;
    double glowSigma = 10;
    QPointF shineCentre{-6, -7};
    double shineRadius = 10.35;
    double shineAlpha = 0.32;
    QColor light = theme::colours::white;  // rings, shine and numbers on dark chips
    // A chip too close to what is behind the bar gets a thin light rim: a black chip on the dark
    // screen still shows its round edge.
    QColor backdrop = theme::colours::background;
    double rimBelowContrast = 1.8;  // contrast ratio of chip and backdrop
    double rimAlpha = 0.5;
    double rimStroke = 1.5;

    // Numbers: dark on chips brighter than the threshold, else light.
    double darkNumberAbove = 0.4;
    QColor darkNumber = withAlpha(theme::colours::background, 230);
    theme::TextStyle number{18, 800};      // 1 to 9
    theme::TextStyle longNumber{16, 800};  // 10 and up

    QColor eraserVeil = withAlpha(theme::colours::background, 115);  // 45 %

    double dragSlop = 8;  // a press that moves further scrolls the strip instead of tapping

    double burstY = 50;  // where a completed chip bursts, from the bar's top
    QSizeF accessibleChip{60, 64};

    std::chrono::milliseconds scrollDuration{360};
    QEasingCurve::Type scrollCurve = QEasingCurve::OutCubic;
};

}  // namespace tinterra

#pragma once

#include <QColor>
#include <array>

#include "app/theme.h"

namespace tinterra {

// The colours and label text of the flying effects. Spark and firework colours come from the
// picture and from random hues.
struct EffectsStyle {
    QColor white = theme::colours::white;
    QColor gold = theme::colours::yellow;   // labels of 3 points or more, sparkles
    QColor peach = theme::colours::orange;  // labels of 2 points
    std::array<QColor, 7> confetti{theme::colours::coral, theme::colours::yellow, theme::colours::teal,
                                   theme::colours::blue,  theme::colours::violet, theme::colours::orange,
                                   theme::colours::white};
    theme::TextStyle label{18, 900, 0, 0, theme::colours::white};
};

}  // namespace tinterra

/*
 * Builds a row with one checkable Pill per picture size. Tapping a chip first highlights it
 * through setCells, then reports its cell count to onChoose.
 */
#include "create/size_chips.h"

#include <QHBoxLayout>

#include "controls/pill.h"

namespace tinterra {

SizeChips::SizeChips(const std::array<QString, pictureSizes.size()>& labels,
                     std::function<void(int cells)> onChoose, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style.chipGap);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        chips[i] = new Pill(this);
        chips[i]->setCheckable(true);
        chips[i]->setLabel(labels[i]);
        // Each chip captures its own cell count from pictureSizes, at the same index as its label.
        chips[i]->setOnTap([this, onChoose, cells = pictureSizes[i]] {
            setCells(cells);
            onChoose(cells);
        });
        row->addWidget(chips[i]);
    }
    row->addStretch(1);
}

// A count that matches no size leaves every chip unselected, while chosen still keeps that count.
void SizeChips::setCells(int cells) {
    chosen = cells;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const bool selected = pictureSizes[i] == cells;
        chips[i]->setColour(selected ? style.chipSelected : style.chipFill);
        chips[i]->setTextColour(selected ? style.chipSelectedText : style.chipText);
        chips[i]->setChecked(selected);
    }
}

}  // namespace tinterra

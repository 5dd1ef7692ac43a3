#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "create/create_style.h"
#include "photo/photo_picture.h"

namespace tinterra {

class Pill;

// The picture sizes as a row of chips (Small, Medium, Large), the chosen one highlighted.
class SizeChips : public QWidget {
    Q_OBJECT

public:
    SizeChips(const std::array<QString, pictureSizes.size()>& labels, std::function<void(int cells)> onChoose,
              QWidget* parent = nullptr);

    void setCells(int cells);
    int cells() const { return chosen; }
    Pill* chip(std::size_t index) const { return chips.at(index); }

private:
    CreateScreenStyle style;
    std::array<Pill*, pictureSizes.size()> chips{};
    int chosen = 0;
};

}  // namespace tinterra

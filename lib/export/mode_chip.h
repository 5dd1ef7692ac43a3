#pragma once

#include <QAbstractButton>

#include "export/export_style.h"

namespace tinterra {

// A choice chip: a rounded label that shows whether it is the chosen one (with a check before
// the label). Pressing it does not change the choice by itself; its owner does.
class ModeChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit ModeChip(const QString& label, ModeChipStyle style = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QSize sizeHint() const override;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    ModeChipStyle look;
};

}  // namespace tinterra

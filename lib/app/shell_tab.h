#pragma once

#include <QAbstractButton>

#include "app/animated_value.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// One tab of the shell's bar: an indicator pill with the tab's icon above its label. The pill
// grows and turns coral when the tab is selected; the label brightens.
class ShellTab : public QAbstractButton {
    Q_OBJECT

public:
    ShellTab(char16_t icon, FrameSource& frames, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }

    // Selecting animates the pill and the label unless `animate` is false.
    void setSelected(bool selected, bool animate = true);
    bool isSelected() const { return isChecked(); }

    // The height the tab needs at its current width.
    int contentHeight() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A tap asks the shell to switch; the selection changes only through setSelected.
    void nextCheckState() override {}

private:
    void tick();

    char16_t iconGlyph;
    FrameSource& frames;
    FrameTicker ticker;
    AnimatedValue pillShade;   // 0 unselected .. 1 selected, overshooting on the way
    AnimatedValue labelShade;  // the same for the label colour
};

}  // namespace tinterra

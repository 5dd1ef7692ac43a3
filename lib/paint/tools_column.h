#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "game/tool.h"
#include "paint/paint_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class PaintController;
class RoundTool;
class StateContainer;

// The column of round tools at the right edge of the painting, top to bottom: find, brush,
// bucket (with its charges as a badge, disabled at none), eraser, sparkle, numbers, fit, print.
// Brush, bucket and eraser follow the controller's tool; sparkle and numbers the settings. In a
// short window the gaps narrow, then the labels go (they stay the tooltips and accessible
// names); when even that is too tall, it scrolls and shows an arrow at the edge with more.
class ToolsColumn : public QWidget {
    Q_OBJECT

public:
    enum Index { find, brush, bucket, eraser, sparkle, numbers, fit, print, count };

    ToolsColumn(StateContainer& container, FrameSource& frames, PaintController& controller,
                std::function<void()> onFind, std::function<void()> onFit, std::function<void()> onPrint,
                QWidget* parent = nullptr, ToolsColumnStyle style = {});

    RoundTool* tool(Index index) const { return tools.at(static_cast<std::size_t>(index)); }
    double scrollOffset() const { return offset; }
    int gap() const { return shownGap; }
    bool labelsShown() const { return showsLabels; }
    double maxScrollOffset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void followController();
    void followSettings();
    void applyTexts();
    void layOut();
    int toolsHeight(bool labels) const;
    int contentHeight(int gap, int toolHeights) const;
    int paddingFor(int gap) const;
    void fitToHeight();

    StateContainer& container;
    PaintController& controller;
    ToolsColumnStyle look;
    std::array<RoundTool*, count> tools{};
    Tool mirroredTool;
    int mirroredBuckets;
    double offset = 0;
    int shownGap;
    bool showsLabels = true;
    int shownHeight = 0;  // of everything in the column as laid out
};

}  // namespace tinterra

#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/animated_value.h"
#include "canvas/palette_bar_style.h"
#include "l10n/game_localizations.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class PaintController;

// The strip of colour chips under the grid. Each unfinished colour is a round chip with its
// number and a ring that fills as its cells get painted; tapping one selects it, and the selected
// chip rises and glows. A completed colour's chip pops, bursts and shrinks away. The whole strip
// is dimmed while the eraser is active. It scrolls sideways, keeps the selected chip in view and
// always runs left to right, whatever the language. Every chip is one painted element; each
// unfinished chip is an accessible button.
class PaletteBar : public QWidget {
    Q_OBJECT

public:
    PaletteBar(PaintController& ctrl, FrameSource& frames, QWidget* parent = nullptr,
               PaletteBarStyle style = {});
    ~PaletteBar() override;

    // Called when a colour gets completed while the bar is shown, with the chip's centre in
    // global coordinates and its opaque colour: the paint screen bursts particles there.
    std::function<void(QPointF globalPos, QColor colour)> onChipBurst;

    // The messages for the chips' accessible names.
    void setLocalizations(GameLocalizations localizations);

    const PaintController& controller() const { return ctrl; }
    const PaletteBarStyle& style() const { return look; }

    // Geometry of the strip's content, before scrolling.
    double slotWidth(int colour) const;
    double contentWidth() const;
    double chipX(int colour) const;
    // The colour whose slot holds `contentX`, when it is unfinished (taps select only those).
    std::optional<int> colourAt(double contentX) const;

    double scrollOffset() const { return position; }
    double maxScrollOffset() const;

    bool isDone(int colour) const { return doneAt.at(static_cast<std::size_t>(colour)).has_value(); }
    // How far a chip is raised: 0 lowered, 1 raised (it may overshoot on the way).
    double raise(int colour) const { return raised.at(static_cast<std::size_t>(colour)); }
    bool isAnimating() const { return ticker.isActive(); }

    // The accessible side of a chip: its name, its button rectangle in widget coordinates, and
    // the colours that have one (the unfinished ones, in palette order).
    QString chipLabel(int colour) const;
    QRectF chipButtonRect(int colour) const;
    std::vector<int> unfinishedColours() const;
    // What tapping an unfinished chip does.
    void selectColour(int colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double nowMs() const;
    std::optional<QPointF> chipCentreGlobal(int colour) const;
    QColor chipColour(int colour) const;
    void onCtrl();
    void tick();
    void startTicker();
    void scrollToSelected();
    void scrollTo(double offset, std::chrono::milliseconds duration, QEasingCurve::Type curve);
    void setPosition(double offset);
    void paintChip(QPainter& painter, int colour, double slotStart, double width) const;

    PaintController& ctrl;
    FrameSource& frames;
    PaletteBarStyle look;
    FrameTicker ticker;
    GameLocalizations messages;
    std::int64_t createdMicros;
    std::vector<std::optional<double>> doneAt;  // bar-clock ms at completion
    std::vector<double> raised;
    int lastSelected;
    double raiseStartMs = 0;
    double shownWidth;  // the content width the layout knows

    double position = 0;  // the scroll offset; past the ends while dragged
    AnimatedValue scrolling;
    bool scrollAnimating = false;
    bool scrolledOnce = false;
    bool pressed = false;
    bool dragging = false;
    QPointF pressPoint;
    double dragStartOffset = 0;
};

}  // namespace tinterra

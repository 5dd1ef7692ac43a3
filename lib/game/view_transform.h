#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <optional>

#include "game/spring_simulation.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// Cells with left <= column < right and top <= row < bottom.
struct CellRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CellRange&) const = default;
};

// Maps the cell grid onto the viewport: `scale` logical pixels per cell and the grid's top-left
// corner at `offset`. Fits the grid, follows pan and pinch with rubber-band resistance beyond the
// limits, springs back into range when a gesture ends and animates zooms. Notifies `changed`
// after every change.
class ViewTransform : public QObject {
    Q_OBJECT

public:
    static constexpr double margin = 14;

    ViewTransform(int width, int height, FrameSource& tickers);
    ~ViewTransform() override;

    // Called at every layout. The saved view is used only on the first one.
    void setViewport(QSizeF size, std::optional<QPointF> savedOffset = std::nullopt,
                     std::optional<double> savedScale = std::nullopt);
    void fit();

    void gestureStart();
    void gestureUpdate(QPointF focal, QPointF previousFocal, double factor);
    void gestureEnd();

    void animateTo(QPointF targetOffset, double targetScale, bool bounce = true);
    void zoomToCell(QPointF cell, double targetScale);
    void toggleZoomAt(QPointF screenPoint);

    QPointF toCell(QPointF screen) const { return (screen - shownOffset) / shownScale; }
    QPointF toScreen(QPointF cell) const { return cell * shownScale + shownOffset; }
    QPointF cellCentre(int index) const;
    CellRange visibleCells() const;
    QPointF viewportCentreCell() const;
    bool isAnimating() const { return ticker.isActive(); }
    void dispose();

    int width() const { return columns; }
    int height() const { return rows; }
    double scale() const { return shownScale; }
    QPointF offset() const { return shownOffset; }
    QSizeF viewport() const { return viewportSize; }
    double fitScale() const { return fitted; }
    double minScale() const { return 0.7 * fitted; }
    double maxScale() const;
    bool interacting() const { return gestureRunning; }
    QPointF gestureOffset() const { return unbandedOffset; }
    double gestureScale() const { return unbandedScale; }

    // The offset that keeps the grid in view at `atScale`: centred along an axis where it fits,
    // else at most `margin` pixels away from the viewport edge.
    QPointF clampOffset(QPointF candidate, double atScale) const;
    QPointF offsetCentring(QPointF cell, double atScale) const;

signals:
    void changed();

private:
    double clampScale(double value) const;
    double rubberBandScale(double value) const;
    void settleGestureValues();
    void stopAnimation();
    void tick(std::chrono::microseconds elapsed);

    int columns;
    int rows;
    double shownScale = 1;
    QPointF shownOffset{0, 0};
    QSizeF viewportSize{0, 0};
    double fitted = 1;
    QPointF unbandedOffset{0, 0};
    double unbandedScale = 1;
    bool gestureRunning = false;
    FrameTicker ticker;
    std::unique_ptr<SpringSimulation> spring;
    double fromScale = 1;
    double toScale = 1;
    QPointF fromOffset{0, 0};
    QPointF toOffset{0, 0};
};

// The shown overshoot for a distance d beyond a limit: grows ever more slowly, below 90 pixels.
double rubberBand(double distance);

}  // namespace tinterra

/*
 * Holds two copies of the grid's scale and offset. The shown pair is drawn on screen and is bent
 * by rubber banding; the unbanded pair follows the fingers exactly during a gesture and otherwise
 * equals the shown pair. setViewport computes the fit scale, which every scale limit depends on.
 * Animations run a spring from 0 to 1 on frame ticks and interpolate from the starting view to a
 * clamped target.
 */
#include "game/view_transform.h"

#include <algorithm>
#include <cmath>

namespace tinterra {
namespace {

constexpr double kBandLimit = 90;

}  // namespace

double rubberBand(double distance) {
    if (distance == 0) return 0;
    const double sign = distance < 0 ? -1 : 1;
    // Equals 90 d / (|d| + 90): an overshoot of 90 shows as 45, and one of 270 shows as 67.5.
    return sign * kBandLimit * (1 - 1 / (std::abs(distance) / kBandLimit + 1));
}

ViewTransform::ViewTransform(int width, int height, FrameSource& tickers)
    : columns(width),
      rows(height),
      ticker(tickers, [this](std::chrono::microseconds elapsed) { tick(elapsed); }) {}

ViewTransform::~ViewTransform() = default;

double ViewTransform::maxScale() const {
    // Example: a fit scale of 5 gives a maximum of 72, and a fit scale of 20 gives 160.
    return std::max(8 * fitted, 72.0);
}

double ViewTransform::clampScale(double value) const {
    return std::clamp(value, minScale(), maxScale());
}

QPointF ViewTransform::clampOffset(QPointF candidate, double atScale) const {
    const auto axis = [](double value, double cells, double view, double at) {
        const double content = cells * at;
        // Content larger than the view minus both margins can be panned until its far edge is
        // margin pixels inside the viewport; smaller content ignores the candidate and is centred.
        // Example: a view of 400 with content of 1000 allows offsets in [−614, 14].
        if (content > view - 2 * margin) return std::clamp(value, view - margin - content, margin);
        return (view - content) / 2;
    };
    return {axis(candidate.x(), columns, viewportSize.width(), atScale),
            axis(candidate.y(), rows, viewportSize.height(), atScale)};
}

QPointF ViewTransform::offsetCentring(QPointF cell, double atScale) const {
    return {viewportSize.width() / 2 - cell.x() * atScale, viewportSize.height() / 2 - cell.y() * atScale};
}

QPointF ViewTransform::viewportCentreCell() const {
    return toCell({viewportSize.width() / 2, viewportSize.height() / 2});
}

QPointF ViewTransform::cellCentre(int index) const {
    const int column = columns > 0 ? index % columns : 0;
    const int row = columns > 0 ? index / columns : 0;
    return toScreen({column + 0.5, row + 0.5});
}

CellRange ViewTransform::visibleCells() const {
    const QPointF a = toCell({0, 0});
    const QPointF b = toCell({viewportSize.width(), viewportSize.height()});
    CellRange range;
    // Clamping before floor and the int cast keeps far-out coordinates within the int range.
    range.left = std::max(0, static_cast<int>(std::floor(std::clamp(a.x(), -1.0, double(columns)))));
    range.top = std::max(0, static_cast<int>(std::floor(std::clamp(a.y(), -1.0, double(rows)))));
    range.right = std::min(columns, static_cast<int>(std::ceil(std::clamp(b.x(), 0.0, double(columns)))));
    range.bottom = std::min(rows, static_cast<int>(std::ceil(std::clamp(b.y(), 0.0, double(rows)))));
    // A grid dragged wholly out of view leaves an empty range, never a reversed one.
    range.right = std::max(range.right, range.left);
    range.bottom = std::max(range.bottom, range.top);
    return range;
}

void ViewTransform::settleGestureValues() {
    unbandedOffset = shownOffset;
    unbandedScale = shownScale;
}

void ViewTransform::setViewport(QSizeF size, std::optional<QPointF> savedOffset,
                                std::optional<double> savedScale) {
    if (size == viewportSize) return;
    // A zero viewport marks the first layout, the only one that restores a saved view; later
    // layouts keep the cell at the viewport centre in place.
    const bool firstLayout = viewportSize == QSizeF(0, 0);
    const QPointF centreCell = firstLayout ? QPointF() : viewportCentreCell();
    viewportSize = size;
    // A viewport smaller than its margins still gets a usable, positive scale.
    fitted =
        std::max(0.01, std::min((size.width() - 2 * margin) / columns, (size.height() - 2 * margin) / rows));
    if (!firstLayout) {
        shownScale = clampScale(shownScale);
        shownOffset = clampOffset(offsetCentring(centreCell, shownScale), shownScale);
    } else if (savedOffset && savedScale) {
        shownScale = clampScale(*savedScale);
        shownOffset = clampOffset(*savedOffset, shownScale);
    } else {
        shownScale = fitted;
        shownOffset = clampOffset({0, 0}, fitted);
    }
    settleGestureValues();
    emit changed();
}

void ViewTransform::fit() {
    shownScale = fitted;
    shownOffset = clampOffset({0, 0}, fitted);
    settleGestureValues();
    emit changed();
}

double ViewTransform::rubberBandScale(double value) const {
    const double lo = minScale();
    const double hi = maxScale();
    // Past a limit, the scale grows by the 0.45 power of the overshoot: with a maximum of 72,
    // asking for 144 shows about 98.
    if (value > hi) return hi * std::pow(value / hi, 0.45);
    if (value < lo) return lo * std::pow(value / lo, 0.45);
    return value;
}

void ViewTransform::stopAnimation() {
    ticker.stop();
    spring.reset();
}

void ViewTransform::gestureStart() {
    stopAnimation();
    gestureRunning = true;
    settleGestureValues();
}

void ViewTransform::gestureUpdate(QPointF focal, QPointF previousFocal, double factor) {
    if (!gestureRunning) gestureStart();
    // The grid point under the previous focal point is found with the unbanded values and then
    // placed under the new focal point. Pan and pinch thus combine in one step, and the banding
    // never feeds back into the gesture.
    const QPointF cell = (previousFocal - unbandedOffset) / unbandedScale;
    unbandedScale *= factor;
    unbandedOffset = focal - cell * unbandedScale;
    shownScale = rubberBandScale(unbandedScale);
    const QPointF candidate = focal - cell * shownScale;
    const QPointF clamped = clampOffset(candidate, shownScale);
    // Only the part of the offset past the clamp is banded; an offset within range passes through
    // unchanged because rubberBand(0) is 0.
    shownOffset = {clamped.x() + rubberBand(candidate.x() - clamped.x()),
                   clamped.y() + rubberBand(candidate.y() - clamped.y())};
    emit changed();
}

void ViewTransform::gestureEnd() {
    gestureRunning = false;
    const double targetScale = clampScale(shownScale);
    const QPointF targetOffset = clampOffset(offsetCentring(viewportCentreCell(), targetScale), targetScale);
    const QPointF gap = targetOffset - shownOffset;
    // If the view is already within 0.001 of the target scale and half a pixel of the target
    // offset, no animation starts.
    if (std::abs(targetScale - shownScale) < 0.001 && std::hypot(gap.x(), gap.y()) < 0.5) return;
    animateTo(targetOffset, targetScale, false);
}

void ViewTransform::animateTo(QPointF targetOffset, double targetScale, bool bounce) {
    ticker.stop();
    fromScale = shownScale;
    fromOffset = shownOffset;
    toScale = clampScale(targetScale);
    toOffset = clampOffset(targetOffset, toScale);
    const double stiffness = bounce ? 320 : 420;
    const double ratio = bounce ? 0.86 : 1.0;
    spring = std::make_unique<SpringSimulation>(
        SpringSimulation::Description{1, stiffness, ratio * 2 * std::sqrt(stiffness)}, 0, 1, 0);
    ticker.start();
}

void ViewTransform::zoomToCell(QPointF cell, double targetScale) {
    const double clamped = clampScale(targetScale);
    animateTo(offsetCentring(cell, clamped), clamped);
}

void ViewTransform::toggleZoomAt(QPointF screenPoint) {
    // Above 2.2 times the fit scale, the toggle fits the whole grid; otherwise it zooms onto the
    // cell under the point at 3.2 times the fit scale, but at least 36 pixels per cell.
    if (shownScale > 2.2 * fitted)
        animateTo({0, 0}, fitted);
    else
        zoomToCell(toCell(screenPoint), std::max(3.2 * fitted, 36.0));
}

void ViewTransform::tick(std::chrono::microseconds elapsed) {
    if (!spring) {
        ticker.stop();
        return;
    }
    const double t = std::chrono::duration<double>(elapsed).count();
    const double p = spring->x(t);
    // Scale is interpolated geometrically: halfway from 10 to 40 gives 20, not 25.
    shownScale = std::exp(std::log(fromScale) + (std::log(toScale) - std::log(fromScale)) * p);
    shownOffset = fromOffset + (toOffset - fromOffset) * p;
    if (spring->isDone(t)) {
        shownScale = toScale;
        shownOffset = toOffset;
        ticker.stop();
        spring.reset();
    }
    settleGestureValues();
    emit changed();
}

void ViewTransform::dispose() {
    stopAnimation();
    ticker.dispose();
    disconnect(this, &ViewTransform::changed, nullptr, nullptr);
}

}  // namespace tinterra

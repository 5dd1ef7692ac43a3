/*
 * Paints the surface under an overlay's content and turns a left-button press on a sheet's top
 * strip into a drag: the press records the screen y, each move emits the downward distance so far,
 * and the release emits the final distance and ends the drag. Every press on the panel is accepted
 * so it does not reach the scrim behind.
 */
#include "overlays/overlay_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/theme.h"

namespace tinterra {

OverlayPanel::OverlayPanel(Shape shape, QWidget* parent) : QWidget(parent), form(shape) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box = rect();
    if (form == Shape::dialog) {
        painter.setBrush(colours::surface);
        painter.drawRoundedRect(box, metrics::dialogRadius, metrics::dialogRadius);
        return;
    }
    painter.setBrush(colours::bar);
    // Only the top corners are round: the sheet continues below the window's edge.
    const qreal radius = metrics::bottomSheetRadius;
    QPainterPath path;
    // Extended by one radius below the box and clipped back to it, so the bottom corners fall
    // outside and stay square.
    path.addRoundedRect(box.adjusted(0, 0, 0, radius), radius, radius);
    painter.setClipRect(box);
    painter.drawPath(path);
    painter.setBrush(colours::outline);
    // Centred in the top strip of sheetHandleSpace height, the same strip a press must land in to
    // start a drag.
    const QRectF handle((box.width() - metrics::sheetHandleWidth) / 2,
                        (metrics::sheetHandleSpace - metrics::sheetHandleHeight) / 2.0,
                        metrics::sheetHandleWidth, metrics::sheetHandleHeight);
    painter.drawRoundedRect(handle, handle.height() / 2, handle.height() / 2);
}

void OverlayPanel::mousePressEvent(QMouseEvent* event) {
    // A press on the panel's own surface is not a tap on the scrim behind it.
    event->accept();
    if (form == Shape::sheet && event->button() == Qt::LeftButton &&
        event->position().y() < theme::metrics::sheetHandleSpace)
        dragFrom = event->globalPosition().y();
}

int OverlayPanel::dragDistance(const QMouseEvent* event) const {
    // Global coordinates keep the distance steady while the panel moves with the finger; pulling
    // upward clamps to 0.
    return std::max(0, static_cast<int>(std::lround(event->globalPosition().y() - *dragFrom)));
}

void OverlayPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (dragFrom) emit handleDragged(dragDistance(event));
}

void OverlayPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!dragFrom) return;
    const int distance = dragDistance(event);
    dragFrom.reset();
    emit handleReleased(distance);
}

}  // namespace tinterra

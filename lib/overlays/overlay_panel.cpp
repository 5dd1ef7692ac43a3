#include "overlays/overlay_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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
    painter.setBrush(colours::surface);
    const QRectF box = rect();
    if (form == Shape::dialog) {
        painter.drawRoundedRect(box, metrics::dialogRadius, metrics::dialogRadius);
        return;
    }
    // Only the top corners are round: the sheet continues below the window's edge.
    const qreal radius = metrics::bottomSheetRadius;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0, 0, 0, radius), radius, radius);
    painter.setClipRect(box);
    painter.drawPath(path);
    painter.setBrush(colours::outline);
    const QRectF handle((box.width() - metrics::sheetHandleWidth) / 2,
                        (metrics::sheetHandleSpace - metrics::sheetHandleHeight) / 2.0,
                        metrics::sheetHandleWidth, metrics::sheetHandleHeight);
    painter.drawRoundedRect(handle, handle.height() / 2, handle.height() / 2);
}

void OverlayPanel::mousePressEvent(QMouseEvent* event) {
    // A press on the panel's own surface is not a tap on the scrim behind it.
    event->accept();
}

}  // namespace tinterra

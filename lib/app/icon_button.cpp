/*
 * Draws a fixed-size round button holding one icon glyph, with its name serving as both tooltip
 * and accessible name. The fill darkens while the button is pressed. The glyph goes through
 * drawIcon, so directional icons mirror in right-to-left layouts.
 */
#include "app/icon_button.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/theme.h"

namespace tinterra {

IconButton::IconButton(char16_t icon, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), glyph(icon) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize IconButton::sizeHint() const {
    return {theme::metrics::iconButtonSize, theme::metrics::iconButtonSize};
}

void IconButton::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? colours::outline : colours::surface);
    // The circle is inset by 2 pixels on each side so its antialiased edge is not clipped by the
    // widget.
    painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    painter.setPen(colours::lightText);
    painter.setFont(iconFont(metrics::iconButtonGlyph));
    drawIcon(painter, rect(), glyph, layoutDirection());
}

}  // namespace tinterra

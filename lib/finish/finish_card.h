#pragma once

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "app/theme.h"

namespace tinterra {

// The cards of the finish screens: the tile gradient from corner to corner inside a one-pixel
// `border`, drawn on the pixel grid.
inline void drawFinishCard(QPainter& painter, const QRectF& box, const QColor& border, qreal radius) {
    const QRectF card = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, theme::finish::cardStart);
    fill.setColorAt(1, theme::finish::cardEnd);
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(card, radius, radius);
}

}  // namespace tinterra

/*
 * Paints a pill-shaped button by hand rather than through the widget style. sizeHint measures the
 * label in the same labelLarge font that paintEvent draws it with, so the fixed size fits the
 * text. The paint then layers the fill, a pressed tint and a focus ring according to the button's
 * state.
 */
#include "app/filled_button.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/build_theme.h"
#include "app/theme.h"

namespace tinterra {

FilledButton::FilledButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FilledButton::sizeHint() const {
    const QFontMetrics metrics(fontFor(theme::text::labelLarge));
    return {metrics.horizontalAdvance(text()) + 2 * theme::metrics::filledButtonPadding,
            theme::metrics::filledButtonHeight};
}

void FilledButton::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? colours::primary : colours::outline);
    // A corner radius of half the height turns the rounded rectangle into a stadium at any width.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (isDown()) {
        painter.setBrush(colours::pressedInk);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours::lightText, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring and its radius are both inset by one pixel, so the 2-pixel pen stays inside the
        // widget and follows the outer curve.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2 - 1, box.height() / 2 - 1);
    }
    painter.setPen(isEnabled() ? colours::onPrimary : colours::dim);
    painter.setFont(fontFor(text::labelLarge));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tinterra

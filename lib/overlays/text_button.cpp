/*
 * Sizes and paints a flat text button and defines the widget that uses them. paintTextButton is a
 * free function taking a TextButtonLook, so any code with a QPainter can draw the same look, and
 * TextButton fills that look from its own state on each paint. The size is the label's advance in
 * the labelLarge font plus padding on both sides and, when an icon is set, the icon width and gap;
 * the height is fixed.
 */
#include "overlays/text_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "app/build_theme.h"

namespace tinterra {

QSize textButtonSize(char16_t icon, const QString& label) {
    using namespace theme::metrics;
    const QFontMetrics metrics(fontFor(theme::text::labelLarge));
    int width = metrics.horizontalAdvance(label) + 2 * textButtonPadding;
    // An icon of 0 means none and adds no space.
    if (icon) width += textButtonIcon + textButtonIconGap;
    return {width, textButtonHeight};
}

void paintTextButton(QPainter& painter, const QRect& box, const TextButtonLook& look) {
    using namespace theme;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = box;
    // A radius of half the height gives rounded pill ends.
    const qreal radius = area.height() / 2;
    if (look.down || look.hovered) {
        QColor ink = look.colour;
        // The pressed ink is twice as strong as the hover ink.
        ink.setAlphaF(look.down ? 0.2F : 0.1F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(area, radius, radius);
    }
    if (look.focused) {
        painter.setPen(QPen(look.colour, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so the 2-pixel pen stays inside the box.
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    painter.setPen(look.colour);
    const bool rtl = look.direction == Qt::RightToLeft;
    QRectF labelBox = area.adjusted(metrics::textButtonPadding, 0, -metrics::textButtonPadding, 0);
    if (look.icon) {
        const qreal iconSpace = metrics::textButtonIcon + metrics::textButtonIconGap;
        // The icon takes the leading edge of the padded box, the right edge in right-to-left and
        // the left otherwise, and the label box then loses the icon and gap from that side.
        const QRectF iconBox(rtl ? labelBox.right() - metrics::textButtonIcon : labelBox.left(), area.top(),
                             metrics::textButtonIcon, area.height());
        painter.setFont(iconFont(metrics::textButtonIcon));
        painter.drawText(iconBox, Qt::AlignCenter, QString(QChar(look.icon)));
        labelBox = rtl ? labelBox.adjusted(0, 0, -iconSpace, 0) : labelBox.adjusted(iconSpace, 0, 0, 0);
    }
    painter.setLayoutDirection(look.direction);
    painter.setFont(fontFor(text::labelLarge));
    painter.drawText(labelBox, Qt::AlignCenter | Qt::TextSingleLine, look.label);
    painter.restore();
}

TextButton::TextButton(const QString& label, char16_t icon, QColor colour, QWidget* parent)
    : QAbstractButton(parent), glyph(icon), foreground(colour) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextButton::sizeHint() const {
    return textButtonSize(glyph, text());
}

void TextButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses a focused button, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        // Auto-repeats are ignored, so holding Enter clicks once.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTextButton(painter, rect(),
                    {glyph, text(), foreground, isDown(), underMouse(), hasFocus(), layoutDirection()});
}

}  // namespace tinterra

/*
 * Implements a stadium-shaped chip button. Each setter stores its value, calls updateGeometry when
 * the size could change, and calls update to repaint. setOnTap decides whether the pill takes
 * pointer and keyboard input, and the clicked signal runs the stored action. sizeHint and
 * paintEvent measure the content the same way: the icon, a gap only when an icon and a label are
 * both present, then the label. paintEvent centres that run, mirrors it for right-to-left layouts
 * and elides the label when it runs short of room.
 */
#include "controls/pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"

namespace tinterra {

Pill::Pill(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new pill starts with no action, so it begins transparent to the mouse, without focus and
    // without a pointing cursor.
    setOnTap({});
    connect(this, &QAbstractButton::clicked, this, [this] {
        // click() can still be called on a pill that has no action, so an empty action is skipped
        // here.
        if (action) action();
    });
}

void Pill::setLabel(const QString& label) {
    setText(label);
    setAccessibleName(label);
    // The label's width feeds sizeHint, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void Pill::setIcon(char16_t newGlyph, qreal size, const QColor& colour) {
    glyph = newGlyph;
    glyphSize = size;
    glyphColour = colour;
    updateGeometry();
    update();
}

void Pill::setColour(std::optional<QColor> colour) {
    fill = colour;
    update();
}

QColor Pill::colour() const {
    return fill.value_or(theme::controls::pillFill);
}

void Pill::setTextColour(const QColor& colour) {
    textColour = colour;
    update();
}

void Pill::setTextStyle(const theme::TextStyle& newStyle) {
    style = newStyle;
    updateGeometry();
    update();
}

void Pill::setOnTap(std::function<void()> onTap) {
    action = std::move(onTap);
    const bool canTap = static_cast<bool>(action);
    // setDown(false) below clears a press left over from when the pill was tappable.
    setAttribute(Qt::WA_TransparentForMouseEvents, !canTap);
    setFocusPolicy(canTap ? Qt::StrongFocus : Qt::NoFocus);
    if (canTap) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        setDown(false);
    }
    update();
}

QFont Pill::labelFont() const {
    return fontFor(style);
}

QSize Pill::sizeHint() const {
    using namespace theme::controls;
    const QFontMetricsF metrics(labelFont());
    qreal width = 0;
    qreal height = 0;
    if (glyph) {
        width += glyphSize;
        height = glyphSize;
    }
    if (!text().isEmpty()) {
        if (glyph) width += pillIconGap;
        width += metrics.horizontalAdvance(text());
        height = std::max(height, metrics.height());
    }
    // Example: a glyph of 16 and a label 40.3 wide give 16 + pillIconGap + 40.3, rounded up, plus
    // the padding on both sides; the height is the larger of the glyph and the font's line.
    return {static_cast<int>(std::ceil(width)) + 2 * pillPaddingX,
            static_cast<int>(std::ceil(height)) + 2 * pillPaddingY};
}

void Pill::paintEvent(QPaintEvent*) {
    using namespace theme::controls;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // A radius of half the height turns the short ends into full half circles.
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour());
    painter.drawRoundedRect(box, radius, radius);
    if (tappable() && isDown()) {
        // The pressed ink is a second layer painted over the fill.
        painter.setBrush(theme::colours::pressedInk);
        painter.drawRoundedRect(box, radius, radius);
    }

    // The content is centred as one run, icon first in reading order.
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal labelWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const qreal contentWidth =
        (glyph ? glyphSize : 0) + (glyph && labelWidth > 0 ? pillIconGap : 0) + labelWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = (box.width() - contentWidth) / 2;
    const qreal available = box.width() - 2 * pillPaddingX;
    // Content wider than the padded room starts at the padding instead of being centred, so the
    // label is cut at its far end instead of spilling past both sides.
    if (contentWidth > available) x = pillPaddingX;
    auto place = [&](qreal width) {
        // x advances in reading order. Under right-to-left it is mirrored from the right edge,
        // which keeps the icon leading. Example: box 100, x 20, width 16 gives a start of 64.
        const qreal start = rtl ? box.width() - x - width : x;
        x += width;
        return start;
    };
    if (glyph) {
        const QRectF iconBox(place(glyphSize), (box.height() - glyphSize) / 2, glyphSize, glyphSize);
        painter.setFont(iconFont(static_cast<int>(std::lround(glyphSize))));
        painter.setPen(glyphColour);
        painter.drawText(iconBox, Qt::AlignCenter, QString(QChar(*glyph)));
        if (labelWidth > 0) x += pillIconGap;
    }
    if (labelWidth > 0) {
        // The room left before the trailing padding, never negative.
        const qreal room = std::max<qreal>(0, box.width() - pillPaddingX - x);
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, room);
        // The label box is capped at that room, so the elided text stays inside the padding.
        const qreal width = std::min(labelWidth, room);
        const QRectF labelBox(place(width), 0, width, box.height());
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(labelBox, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

}  // namespace tinterra

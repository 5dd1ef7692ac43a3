/*
 * Draws a fixed-height card with a glyph icon, a value and a label, in one of two layouts picked
 * by the style: the icon above centred texts, or the icon at the leading edge with the texts
 * stacked beside it. The style factories fill StatCardStyle from theme constants, and the
 * constructor derives the value's ink from the style. setTexts and setColour change what
 * paintEvent draws and request a repaint. sizeHint measures the same fonts and gaps that
 * paintEvent lays out, so the two must change together.
 */
#include "finish/stat_card.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "app/build_theme.h"
#include "finish/finish_card.h"

namespace tinterra {

StatCardStyle StatCardStyle::complete() {
    using namespace theme::finish;
    // The braces follow StatCardStyle's field order (gradient, fill, radius, padding, icon,
    // iconBeside, value, label), so reordering those fields silently changes every factory.
    return {false, statFill, statRadius, statPadding, statIcon, false, statValue, cardLabel};
}

StatCardStyle StatCardStyle::daily() {
    using namespace theme::finish;
    return {true, statFill, cardRadius, dailyCardPadding, dailyStatIcon, true, dailyStatValue, cardLabel};
}

StatCardStyle StatCardStyle::gallery() {
    // The header defaults: the gradient card with the large total icon and value, the icon above
    // the texts.
    return {};
}

StatCard::StatCard(char16_t icon, const QColor& colour, StatCardStyle style, QWidget* parent)
    : QWidget(parent), glyph(icon), iconColour(colour), valueInk(style.value.colour), look(style) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatCard::setTexts(const QString& value, const QString& label) {
    valueText = value;
    labelText = label;
    // Screen readers get both texts joined by a space, e.g. "42" and "Moves" become "42 Moves".
    setAccessibleName(value + ' ' + label);
    updateGeometry();
    update();
}

void StatCard::setColour(const QColor& colour, bool valueToo) {
    iconColour = colour;
    // Passing false falls back to the style's value colour, undoing an earlier call that tinted
    // the value.
    valueInk = valueToo ? colour : look.value.colour;
    update();
}

QSize StatCard::sizeHint() const {
    const QFontMetricsF value(fontFor(look.value));
    const QFontMetricsF label(fontFor(look.label));
    const qreal texts = value.height() + label.height();
    // With a 30 px value line, an 18 px label line and a 32 px icon: beside gives max(48, 32) =
    // 48; above gives 32 + 4 + 48 = 84. The 4 is the same gap paintEvent leaves under the icon.
    const qreal inner = look.iconBeside ? std::max<qreal>(texts, look.icon) : look.icon + 4 + texts;
    // Width covers only the icon and padding; the Expanding policy lets layouts widen it. With
    // padding 16 the stacked example is 84 + 32 = 116 px high.
    return {look.icon + 2 * look.padding, static_cast<int>(std::ceil(inner)) + 2 * look.padding};
}

void StatCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.gradient) {
        drawFinishCard(painter, rect(), theme::finish::cardBorder, look.radius);
    } else {
        painter.setBrush(look.fill);
        painter.setPen(Qt::NoPen);
        // The half-pixel inset keeps the antialiased edge inside the widget's rect.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
    }

    const QFont valueFont = fontFor(look.value);
    const QFont labelFont = fontFor(look.label);
    const qreal valueHeight = QFontMetricsF(valueFont).height();
    const qreal labelHeight = QFontMetricsF(labelFont).height();
    const QRectF inner = QRectF(rect()).adjusted(look.padding, look.padding, -look.padding, -look.padding);
    painter.setFont(iconFont(look.icon));
    painter.setPen(iconColour);
    if (look.iconBeside) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In right-to-left layouts the icon moves to the right edge, vertically centred.
        const QRectF icon(rtl ? inner.right() - look.icon : inner.left(),
                          inner.center().y() - look.icon / 2.0, look.icon, look.icon);
        painter.drawText(icon, Qt::AlignCenter, QString(QChar(glyph)));
        const qreal gap = 12;
        // The text area loses the icon width plus the gap on whichever side holds the icon.
        QRectF texts = inner.adjusted(rtl ? 0 : look.icon + gap, 0, rtl ? -(look.icon + gap) : 0, 0);
        // Value and label form one block centred vertically beside the icon.
        const qreal top = inner.center().y() - (valueHeight + labelHeight) / 2;
        const Qt::Alignment side = Qt::AlignLeading | Qt::AlignVCenter;
        painter.setFont(valueFont);
        painter.setPen(valueInk);
        painter.drawText(QRectF(texts.left(), top, texts.width(), valueHeight), side, valueText);
        painter.setFont(labelFont);
        painter.setPen(look.label.colour);
        painter.drawText(QRectF(texts.left(), top + valueHeight, texts.width(), labelHeight), side,
                         QFontMetricsF(labelFont).elidedText(labelText, Qt::ElideRight, texts.width()));
        return;
    }
    // The stacked block (icon, 4 px gap, value, label) is centred as a whole in the padded area.
    const qreal top = inner.center().y() - (look.icon + 4 + valueHeight + labelHeight) / 2;
    painter.drawText(QRectF(inner.left(), top, inner.width(), look.icon), Qt::AlignCenter,
                     QString(QChar(glyph)));
    painter.setFont(valueFont);
    painter.setPen(valueInk);
    const qreal valueTop = top + look.icon + 4;
    painter.drawText(QRectF(inner.left(), valueTop, inner.width(), valueHeight), Qt::AlignCenter, valueText);
    painter.setFont(labelFont);
    painter.setPen(look.label.colour);
    painter.drawText(QRectF(inner.left(), valueTop + valueHeight, inner.width(), labelHeight),
                     Qt::AlignCenter,
                     QFontMetricsF(labelFont).elidedText(labelText, Qt::ElideRight, inner.width()));
}

}  // namespace tinterra

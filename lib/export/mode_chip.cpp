/*
 * Paints a checkable rounded choice chip whose checked state changes only from outside, because
 * the empty nextCheckState makes a click emit clicked without toggling. sizeHint always reserves
 * room for the check icon. paintEvent splits the chip into that icon box and a label box, and
 * swaps their sides for right-to-left layouts. Border, fill, hover tint and focus ring are drawn
 * in that order over the same rounded box.
 */
#include "export/mode_chip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "app/build_theme.h"

namespace tinterra {

ModeChip::ModeChip(const QString& label, ModeChipStyle style, QWidget* parent)
    : QAbstractButton(parent), look(std::move(style)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLabel(label);
}

void ModeChip::setLabel(const QString& label) {
    setText(label);
    setAccessibleName(label);
    // The hint depends on the text width, so the layout must be told to ask for it again.
    updateGeometry();
    update();
}

QSize ModeChip::sizeHint() const {
    const QFontMetricsF metrics(fontFor(look.label));
    // Room for the check always, so that choosing a chip does not move its neighbours.
    const double width = 2 * look.paddingX + look.icon + look.iconGap + metrics.horizontalAdvance(text());
    // For example, padding 14, icon 18, gap 6 and a label 60.3 px wide give 28 + 18 + 6 + 60.3 =
    // 112.3, rounded up to 113 wide by 36 high.
    return {static_cast<int>(std::ceil(width)), look.height};
}

void ModeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(look.disabledOpacity);
    const bool chosen = isChecked();
    // A 1 px inset keeps the 1.5 px border stroke inside the widget instead of clipped at its
    // edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(chosen ? look.selectedBorder : look.border, 1.5));
    painter.setBrush(chosen ? look.selectedFill : look.fill);
    painter.drawRoundedRect(box, look.radius, look.radius);
    // The press or hover ink is laid over the fill, and only on an enabled chip.
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? theme::colours::pressedInk : theme::colours::hoverInk);
        painter.drawRoundedRect(box, look.radius, look.radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(look.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring sits 1 px further in with a radius 1 smaller, so it follows the border's curve
        // inside it.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), look.radius - 1, look.radius - 1);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF iconBox(look.paddingX, (height() - look.icon) / 2.0, look.icon, look.icon);
    QRectF labelBox(look.paddingX + look.icon + look.iconGap, 0,
                    width() - 2 * look.paddingX - look.icon - look.iconGap, height());
    // Only the boxes' positions change here; their widths stay as computed above.
    if (rtl) {
        iconBox.moveRight(width() - look.paddingX);
        labelBox.moveLeft(look.paddingX);
    }
    const QColor ink = chosen ? look.selectedText : look.text;
    // An unchosen chip leaves its icon box empty, so its label sits where a chosen chip's would.
    if (chosen) {
        painter.setPen(look.selectedBorder);
        painter.setFont(iconFont(look.icon));
        painter.drawText(iconBox, Qt::AlignCenter, QString(QChar(export_icons::check)));
    }
    painter.setPen(ink);
    painter.setFont(fontFor(look.label));
    painter.drawText(labelBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

}  // namespace tinterra

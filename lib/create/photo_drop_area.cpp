/*
 * Lays out and paints the area shown before a photo is picked. The constructor builds a column
 * with stretch above and below a blank gap, the pick button and the hint, which keeps the group
 * centred vertically. paintEvent draws the dashed rounded frame and paints the photo icon into
 * that blank gap, placing it from the button's position.
 */
#include "create/photo_drop_area.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/build_theme.h"
#include "app/text_block.h"
#include "controls/big_button.h"

namespace tinterra {

PhotoDropArea::PhotoDropArea(QWidget* parent)
    : QWidget(parent),
      pick(new BigButton({}, {}, create_icons::addPhoto)),
      hint(new TextBlock(style.hint, Qt::AlignHCenter)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(style.side, style.side, style.side, style.side);
    column->setSpacing(style.dropGap);
    column->addStretch(1);
    // This gap reserves room for the icon, which is not a widget. paintEvent relies on the gap
    // sitting directly above the button, one dropGap away.
    column->addSpacing(style.dropIcon);  // the icon is painted here
    pick->setFixedWidth(style.dropButtonWidth);
    column->addWidget(pick, 0, Qt::AlignHCenter);
    column->addWidget(hint);
    column->addStretch(1);
}

void PhotoDropArea::setHint(const QString& text) {
    hint->setText(text);
}

QSize PhotoDropArea::minimumSizeHint() const {
    // The width fits the fixed-width button plus both side margins: 260 + 2 × 24 = 308.
    return {style.dropButtonWidth + 2 * style.side, style.dropMinHeight};
}

void PhotoDropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by half the pen width because the stroke is centred on the path. With a
    // width of 2, it moves 1 pixel in on each side, so the stroke stays inside the widget.
    const double inset = style.dropBorderWidth / 2;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(frame, style.dropRadius, style.dropRadius);
    painter.fillPath(path, style.dropFill);
    QPen border(style.dropBorder, style.dropBorderWidth);
    // QPen dash patterns are measured in pen widths, so the style's dash length in pixels is
    // divided by the width. 6 / 2 gives dashes and gaps of 3 widths, which is 6 pixels each.
    border.setDashPattern({style.dropDash / style.dropBorderWidth, style.dropDash / style.dropBorderWidth});
    painter.setPen(border);
    painter.drawPath(path);
    // The icon sits right above the button.
    const QRect icon(width() / 2 - style.dropIcon / 2, pick->y() - style.dropGap - style.dropIcon,
                     style.dropIcon, style.dropIcon);
    // The icon is drawn as a glyph of the icon font, at the size of the reserved gap.
    painter.setFont(iconFont(style.dropIcon));
    painter.setPen(style.dropIconColour);
    painter.drawText(icon, Qt::AlignCenter, QString(QChar(create_icons::photo)));
}

}  // namespace tinterra

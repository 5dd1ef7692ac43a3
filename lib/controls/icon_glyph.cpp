/*
 * Paints one icon-font character centred in a square of the given pixel size and fixed colour, and
 * lets mouse events pass through to whatever lies beneath.
 */
#include "controls/icon_glyph.h"

#include <QPainter>

#include "app/build_theme.h"

namespace tinterra {

IconGlyph::IconGlyph(char16_t iconGlyph, int pixelSize, const QColor& iconColour, QWidget* parent)
    : QWidget(parent), glyph(iconGlyph), size(pixelSize), colour(iconColour) {
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(iconFont(size));
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(glyph)));
}

}  // namespace tinterra

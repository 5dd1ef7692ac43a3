/*
 * Wraps text into a limited number of lines with QTextLayout and draws it, swapping the last line
 * for an elided single-line run when text remains. WrappedText lays out once in its constructor
 * and records where an elided line starts. It builds that line's string on the first draw. The
 * free functions build a fresh WrappedText on each call to measure or draw, and shapedLineHeight
 * measures one unwrapped line.
 */
#include "app/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace tinterra {

namespace {

QTextOption wrapping(Qt::LayoutDirection direction, Qt::Alignment alignment) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    // Only the horizontal flags are kept, and leading or trailing becomes left or right for the
    // given direction.
    option.setAlignment(QStyle::visualAlignment(direction, alignment & Qt::AlignHorizontal_Mask));
    return option;
}

}  // namespace

// Line heights come from the layout, so a line in a fallback script (Arabic, Devanagari) gets
// the room its taller font needs.
WrappedText::WrappedText(const QString& text, const QFont& textFont, qreal lineWidth, int maxLines,
                         Qt::Alignment lineAlignment, Qt::LayoutDirection textDirection)
    : layout(std::make_unique<QTextLayout>(text, textFont)),
      font(textFont),
      width(lineWidth),
      alignment(lineAlignment),
      direction(textDirection) {
    const QFontMetricsF metrics(font);
    layout->setTextOption(wrapping(direction, alignment));
    layout->beginLayout();
    qreal y = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        ++count;
        // Every created line is counted, including one that will be elided, so the height covers
        // it.
        linesHeight += line.height();
        if (maxLines > 0 && count == maxLines && line.textStart() + line.textLength() < text.size()) {
            // Full lines are drawn as the layout broke them, so their shaping and bidirectional
            // order are the ones that were measured; only the shortened last line is a new run.
            elidedFrom = line.textStart();
            elidedTop = y;
            // Zero columns leave this line empty and unpositioned, so the layout draws nothing for
            // it. With maxLines 2 and text that wraps into three lines, elidedFrom is the second
            // line's start and elidedTop is the first line's height.
            line.setNumColumns(0);
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (maxLines > 0 && count == maxLines) break;
    }
    layout->endLayout();
    // The height is at least one line of the font, even when the text yields no lines.
    linesHeight = std::max(linesHeight, metrics.lineSpacing());
}

qreal WrappedText::naturalWidth() const {
    qreal widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}

WrappedText::~WrappedText() = default;
WrappedText::WrappedText(WrappedText&&) noexcept = default;
WrappedText& WrappedText::operator=(WrappedText&&) noexcept = default;

void WrappedText::draw(QPainter& painter, QPointF topLeft) const {
    painter.save();
    painter.setFont(font);
    painter.setLayoutDirection(direction);
    // When a line is elided, the last layout line is the emptied one, so it is skipped here.
    const int full = layout->lineCount() - (elidedFrom ? 1 : 0);
    for (int i = 0; i < full; ++i) layout->lineAt(i).draw(&painter, topLeft);
    if (elidedFrom) {
        if (!elided) {
            // simplified turns the remaining newlines and runs of spaces into single spaces, so
            // the rest fits on one line before it is elided to the width.
            elided = QFontMetricsF(font).elidedText(layout->text().mid(*elidedFrom).simplified(),
                                                    Qt::ElideRight, width);
        }
        const QRectF lineBox(topLeft.x(), topLeft.y() + elidedTop, width, QFontMetricsF(font).lineSpacing());
        painter.drawText(lineBox,
                         static_cast<int>(alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                         *elided);
    }
    painter.restore();
}

qreal shapedLineHeight(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // When no line is created, the font's line spacing is used, and the result never goes below
    // it.
    const qreal shaped = line.isValid() ? line.height() : 0;
    layout.endLayout();
    return std::max(shaped, QFontMetricsF(font).lineSpacing());
}

qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    return WrappedText(text, font, width, maxLines, Qt::AlignLeading, Qt::LeftToRight).height();
}

void drawWrappedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment, Qt::LayoutDirection direction) {
    // Only the box's width and top-left are used; its height does not limit the lines.
    WrappedText(text, font, box.width(), maxLines, alignment, direction).draw(painter, box.topLeft());
}

}  // namespace tinterra

#include "app/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>

namespace tinterra {

namespace {

QTextOption wrapping(Qt::LayoutDirection direction, Qt::Alignment alignment = Qt::AlignLeading) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    option.setAlignment(QStyle::visualAlignment(direction, alignment & Qt::AlignHorizontal_Mask));
    return option;
}

}  // namespace

// Line heights come from the layout, so a line in a fallback script (Arabic, Devanagari) gets
// the room its taller font needs.
qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(Qt::LeftToRight));
    layout.beginLayout();
    qreal height = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        height += line.height();
        if (maxLines > 0 && ++count == maxLines) break;
    }
    layout.endLayout();
    return std::max(height, QFontMetricsF(font).lineSpacing());
}

void drawWrappedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment, Qt::LayoutDirection direction) {
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setLayoutDirection(direction);
    // Full lines are drawn as the layout broke them, so their shaping and bidirectional order
    // are the ones that were measured; only an elided last line is drawn as a new run.
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(direction, alignment));
    layout.beginLayout();
    qreal y = 0;
    int count = 0;
    std::optional<QString> elided;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        ++count;
        if (maxLines > 0 && count == maxLines && line.textStart() + line.textLength() < text.size()) {
            elided = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, box.width());
            line.setNumColumns(0);
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (maxLines > 0 && count == maxLines) break;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (elided && i == layout.lineCount() - 1) break;
        line.draw(&painter, box.topLeft());
    }
    if (elided) {
        const QRectF lineBox(box.left(), box.top() + y, box.width(), metrics.lineSpacing());
        painter.drawText(lineBox, static_cast<int>(alignment | Qt::AlignTop) | Qt::TextSingleLine, *elided);
    }
    painter.restore();
}

}  // namespace tinterra

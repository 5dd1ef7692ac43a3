#include "app/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace tinterra {

namespace {

struct LaidOutLine {
    QString text;
    qreal width;
};

std::vector<LaidOutLine> layOut(const QString& text, const QFont& font, qreal width, int maxLines,
                                Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<LaidOutLine> lines;
    QFontMetricsF metrics(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const bool last = static_cast<int>(lines.size()) + 1 == maxLines;
        QString part = text.mid(line.textStart(), last ? -1 : line.textLength());
        if (last) {
            part = metrics.elidedText(part.simplified(), Qt::ElideRight, width);
            lines.push_back({part, metrics.horizontalAdvance(part)});
            break;
        }
        lines.push_back({part.trimmed(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

}  // namespace

qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    const auto lines = layOut(text, font, width, maxLines, Qt::LeftToRight);
    return QFontMetricsF(font).lineSpacing() * static_cast<qreal>(std::max<size_t>(lines.size(), 1));
}

void drawWrappedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment, Qt::LayoutDirection direction) {
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setLayoutDirection(direction);
    qreal y = box.top();
    for (const LaidOutLine& line : layOut(text, font, box.width(), maxLines, direction)) {
        QRectF lineBox(box.left(), y, box.width(), metrics.lineSpacing());
        painter.drawText(lineBox, static_cast<int>(alignment | Qt::AlignTop) | Qt::TextSingleLine, line.text);
        y += metrics.lineSpacing();
    }
    painter.restore();
}

}  // namespace tinterra

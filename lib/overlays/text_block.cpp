/*
 * A label whose height follows its width: layouts ask heightForWidth for the wrapped height at a
 * width, sizeHint offers one unwrapped line, and paintEvent wraps with the same font and line cap
 * so measured and painted text agree.
 */
#include "overlays/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "app/build_theme.h"
#include "app/text_layout.h"

namespace tinterra {

namespace {
// Enough lines for any paragraph a dialog shows; the dialog scrolls beyond its room.
constexpr int maxLines = 1000;
}  // namespace

TextBlock::TextBlock(const theme::TextStyle& style, const QString& text, QWidget* parent)
    : QWidget(parent), textStyle(style), content(text) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void TextBlock::setText(const QString& text) {
    // Equal text returns early, avoiding a needless relayout and repaint.
    if (text == content) return;
    content = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QFont TextBlock::font() const {
    return fontFor(textStyle);
}

int TextBlock::heightForWidth(int width) const {
    // The width is kept at least 1 so a collapsed widget still measures.
    return static_cast<int>(std::ceil(wrappedTextHeight(content, font(), std::max(width, 1), maxLines)));
}

QSize TextBlock::sizeHint() const {
    const QFontMetricsF metrics(font());
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(content)));
    return {width, static_cast<int>(std::ceil(metrics.lineSpacing()))};
}

QSize TextBlock::minimumSizeHint() const {
    // A zero minimum width lets a layout shrink it and make it wrap, while one line of height
    // remains.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing()))};
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(textStyle.colour);
    drawWrappedText(painter, QRectF(rect()), content, font(), maxLines, Qt::AlignLeading, layoutDirection());
}

}  // namespace tinterra

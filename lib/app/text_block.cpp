/*
 * Paints its text through the shared wrapping helpers and reports its height for a given width.
 * Layouts that use heightForWidth then give each paragraph the lines it needs.
 */
#include "app/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "app/build_theme.h"
#include "app/text_layout.h"

namespace tinterra {

namespace {

// A paragraph asks for no more than this width before it wraps.
constexpr int preferredWidth = 480;

}  // namespace

TextBlock::TextBlock(const theme::TextStyle& textStyle, Qt::Alignment textAlignment, int lines,
                     QWidget* parent)
    : QWidget(parent), style(textStyle), font(fontFor(textStyle)), alignment(textAlignment), maxLines(lines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TextBlock::setText(const QString& text) {
    // Unchanged text skips the relayout and repaint.
    if (text == content) return;
    content = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

int TextBlock::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(wrappedTextHeight(content, font, std::max(1, width), maxLines)));
}

QSize TextBlock::sizeHint() const {
    // The hint is one unwrapped line plus a pixel for rounding, capped at 480. A paragraph 600
    // wide asks for 480 and the height of its lines wrapped at 480.
    const int natural = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(content))) + 1;
    const int width = std::min(natural, preferredWidth);
    return {width, heightForWidth(width)};
}

QSize TextBlock::minimumSizeHint() const {
    // No width is required, but the block needs at least one line of height.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing()))};
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(style.colour);
    drawWrappedText(painter, rect(), content, font, maxLines, alignment, layoutDirection());
}

}  // namespace tinterra

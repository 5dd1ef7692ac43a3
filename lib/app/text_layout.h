#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace tinterra {

// Text wrapped to a width, at most `maxLines` lines (0: no limit), the last one ending in an
// ellipsis when the text goes on; each line aligned by `alignment` (horizontal flags). It is laid
// out once and can then be measured and drawn as often as needed.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, int maxLines, Qt::Alignment alignment,
                Qt::LayoutDirection direction);
    ~WrappedText();
    WrappedText(WrappedText&&) noexcept;
    WrappedText& operator=(WrappedText&&) noexcept;

    // The height of the lines, at least one line of the font.
    qreal height() const { return linesHeight; }
    // The width of the widest line as shaped, which can exceed the font's plain advance of the
    // text (joined scripts, fallback fonts).
    qreal naturalWidth() const;
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    std::unique_ptr<QTextLayout> layout;
    QFont font;
    qreal width;
    Qt::Alignment alignment;
    Qt::LayoutDirection direction;
    std::optional<qsizetype> elidedFrom;    // where the shortened last line starts in the text
    mutable std::optional<QString> elided;  // that line, made at the first draw
    qreal elidedTop = 0;
    qreal linesHeight = 0;
};

// The height of `text` on one line as shaped: the font's line spacing, or more where a fallback
// font (Arabic, Devanagari) needs it.
qreal shapedLineHeight(const QString& text, const QFont& font);

// The height that `text` takes when wrapped to `width`, at most `maxLines` lines.
qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width, int maxLines);

// Draws `text` wrapped to the width of `box`, at most `maxLines` lines, the last one ending in
// an ellipsis when the text goes on; each line aligned by `alignment` (horizontal flags).
void drawWrappedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment, Qt::LayoutDirection direction);

}  // namespace tinterra

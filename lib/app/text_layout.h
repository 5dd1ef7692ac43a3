#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tinterra {

// The height that `text` takes when wrapped to `width`, at most `maxLines` lines.
qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width, int maxLines);

// Draws `text` wrapped to the width of `box`, at most `maxLines` lines, the last one ending in
// an ellipsis when the text goes on; each line aligned by `alignment` (horizontal flags).
void drawWrappedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment, Qt::LayoutDirection direction);

}  // namespace tinterra

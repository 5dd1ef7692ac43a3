/*
 * Draws the palette key beneath the picture area as one outlined swatch per colour. The grid's
 * columns, cell sizes and vertical start come from the PrintableLayout. The colour's 1-based
 * number is centred under each swatch, except on an empty colouring page.
 */
#include "app/colour_guide.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "app/picture_check.h"
#include "app/print_fonts.h"

namespace tinterra {

void drawColourGuide(QPainter& painter, const pixfmt::PixPicture& picture, PicturePrintMode mode,
                     const PrintableLayout& layout) {
    const std::vector<QRgb> colours = paletteColours(picture);
    const double swatch = layout.keySwatchPixels;
    // The outline grows with the page at 0.001 of the content width, but is never thinner than one
    // pixel.
    const QPen outline(Qt::black, std::max(1.0, 0.001 * layout.contentWidth), Qt::SolidLine, Qt::SquareCap,
                       Qt::MiterJoin);
    const QFont font = printFont(layout.keyFontSize, *painter.device());
    const QFontMetricsF metrics(font, painter.device());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        // Swatches fill the grid row by row: with 6 key columns, index 7 lands in column 1 of row
        // 1.
        const int column = i % layout.keyColumns;
        const int row = i / layout.keyColumns;
        const double left = column * layout.keyCellWidth + (layout.keyCellWidth - swatch) / 2;
        // Rows start one margin below the picture grid, measured from the page's top-left margin
        // corner.
        const double top = layout.gridHeight + PrintableLayout::margin + row * layout.keyRowHeight;
        const QRectF square(left, top, swatch, swatch);
        painter.fillRect(square, QColor::fromRgb(colours[static_cast<std::size_t>(i)]));
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(square);
        if (mode == PicturePrintMode::empty) continue;
        const QString label = QString::number(i + 1);
        const double labelLeft = left + (swatch - metrics.horizontalAdvance(label)) / 2;
        const double labelTop = top + swatch + PrintableLayout::keyLabelGap;
        painter.setPen(Qt::black);
        // The label is centred by its advance width, and drawText takes a baseline, so adding the
        // ascent puts the text's top at labelTop.
        painter.drawText(QPointF(labelLeft, labelTop + metrics.ascent()), label);
    }
    painter.restore();
}

}  // namespace tinterra

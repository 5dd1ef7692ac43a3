#include "app/print_glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <vector>

#include "app/print_fonts.h"

namespace tinterra {
namespace {

constexpr double kSingleDigitSize = 46;
constexpr double kTwoDigitSize = 38;
constexpr double kNumberWidthInCell = 0.72;

}  // namespace

QImage blackGlyphs() {
    QImage atlas(kGlyphColumns * kGlyphTile, kGlyphColumns * kGlyphTile, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    painter.setPen(Qt::black);
    // Roboto's default figures are tabular, so every number of one size has the same advance.
    const QFont singleDigit = printFont(kSingleDigitSize, atlas);
    const QFont twoDigits = printFont(kTwoDigitSize, atlas);
    for (int k = 0; k < kGlyphColumns * kGlyphColumns; ++k) {
        const QString label = QString::number(k + 1);
        const QFont& font = k < 9 ? singleDigit : twoDigits;
        const QFontMetricsF metrics(font, &atlas);
        const double left =
            (k % kGlyphColumns) * kGlyphTile + (kGlyphTile - metrics.horizontalAdvance(label)) / 2;
        const double top = (k / kGlyphColumns) * kGlyphTile + (kGlyphTile - metrics.height()) / 2;
        painter.setFont(font);
        painter.drawText(QPointF(left, top + metrics.ascent()), label);
    }
    return atlas;
}

void drawCellNumbers(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels) {
    const double scale = cellPixels * kNumberWidthInCell / kGlyphTile;
    std::vector<QPainter::PixmapFragment> fragments;
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            const int value = frame.cells[static_cast<std::size_t>(row * frame.width + column)];
            if (value == pixfmt::kEmptyCell) continue;
            // A fragment is placed by its centre: the centre of the cell.
            fragments.push_back(QPainter::PixmapFragment::create(
                QPointF((column + 0.5) * cellPixels, (row + 0.5) * cellPixels),
                QRectF((value % kGlyphColumns) * kGlyphTile, (value / kGlyphColumns) * kGlyphTile, kGlyphTile,
                       kGlyphTile),
                scale, scale));
        }
    }
    if (fragments.empty()) return;
    const QPixmap atlas = QPixmap::fromImage(blackGlyphs());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmapFragments(fragments.data(), static_cast<int>(fragments.size()), atlas);
    painter.restore();
}

}  // namespace tinterra

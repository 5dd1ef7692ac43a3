#include "app/print_glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <map>
#include <vector>

#include "app/print_fonts.h"

namespace tinterra {
namespace {

constexpr double kSingleDigitSize = 46;
constexpr double kTwoDigitSize = 38;
constexpr double kNumberWidthInCell = 0.72;

// Draws `number` centred by its measured width and line height in the square `tile`, with the
// font sizes of a 64-pixel tile scaled to the square's side.
void drawGlyph(QPainter& painter, int number, const QRectF& tile) {
    const double size = (number < 10 ? kSingleDigitSize : kTwoDigitSize) * tile.width() / kGlyphTile;
    const QFont font = printFont(size, *painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const QString label = QString::number(number);
    const double left = tile.left() + (tile.width() - metrics.horizontalAdvance(label)) / 2;
    const double top = tile.top() + (tile.height() - metrics.height()) / 2;
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, top + metrics.ascent()), label);
}

// Small cells: every number from one atlas in one batched draw, scaled down from 64 pixels.
void drawFromAtlas(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels, double scale) {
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
    painter.drawPixmapFragments(fragments.data(), static_cast<int>(fragments.size()), atlas);
}

// Large cells: a 64-pixel glyph blown up to hundreds of pixels prints blurred, so each number in
// use is drawn once at the size it is printed. Large cells are few (at most 34 × 34), so they are
// drawn one by one; the tiles together stay near one cell-sized image per cell at most.
void drawLargeNumbers(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels, int tile) {
    const double side = cellPixels * kNumberWidthInCell;
    std::map<int, QImage> tiles;
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            const int value = frame.cells[static_cast<std::size_t>(row * frame.width + column)];
            if (value == pixfmt::kEmptyCell) continue;
            auto found = tiles.find(value);
            if (found == tiles.end()) found = tiles.emplace(value, blackGlyphTile(value + 1, tile)).first;
            const QRectF target((column + 0.5) * cellPixels - side / 2, (row + 0.5) * cellPixels - side / 2,
                                side, side);
            painter.drawImage(target, found->second);
        }
    }
}

}  // namespace

QImage blackGlyphs() {
    QImage atlas(kGlyphColumns * kGlyphTile, kGlyphColumns * kGlyphTile, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    // Roboto's default figures are tabular, so every number of one size has the same advance.
    for (int k = 0; k < kGlyphColumns * kGlyphColumns; ++k) {
        drawGlyph(painter, k + 1,
                  QRectF((k % kGlyphColumns) * kGlyphTile, (k / kGlyphColumns) * kGlyphTile, kGlyphTile,
                         kGlyphTile));
    }
    return atlas;
}

QImage blackGlyphTile(int number, int tile) {
    QImage image(tile, tile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawGlyph(painter, number, QRectF(0, 0, tile, tile));
    return image;
}

void drawCellNumbers(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels) {
    const double side = cellPixels * kNumberWidthInCell;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (side <= kGlyphTile) {
        drawFromAtlas(painter, frame, cellPixels, side / kGlyphTile);
    } else {
        drawLargeNumbers(painter, frame, cellPixels, static_cast<int>(std::ceil(side)));
    }
    painter.restore();
}

}  // namespace tinterra

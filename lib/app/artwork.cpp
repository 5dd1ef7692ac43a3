/*
 * Turns a frame of palette indices into an image with one pixel per cell, then enlarges it by a
 * whole-number scale, either into a new image or onto a painter. cellImage does the colour lookup,
 * and artworkImage and drawArtwork both start from it. They differ only in where the enlarged
 * cells end up.
 */
#include "app/artwork.h"

#include <QPainter>

#include "app/picture_check.h"

namespace tinterra {

QImage cellImage(const pixfmt::PixPicture& picture, int frame) {
    const pixfmt::PixFrame& cells = picture.frames[static_cast<std::size_t>(frame)];
    const std::vector<QRgb> colours = paletteColours(picture);
    QImage image(cells.width, cells.height, QImage::Format_ARGB32);
    for (int row = 0; row < cells.height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        // Cells are stored row by row, so row r starts at r × width: for a width of 20, row 3
        // starts at index 60.
        const std::uint8_t* values = cells.cells.data() + static_cast<std::size_t>(row) * cells.width;
        for (int column = 0; column < cells.width; ++column) {
            // An empty cell becomes 0, which is fully transparent in ARGB32. Any other value
            // indexes the palette, and checkPicture keeps it in range.
            line[column] = values[column] == pixfmt::kEmptyCell ? 0u : colours[values[column]];
        }
    }
    return image;
}

// Whole-number scales with nearest-neighbour sampling turn every cell pixel into an exact square:
// one draw for the whole picture instead of one per cell or colour.
QImage artworkImage(const pixfmt::PixPicture& picture, int frame, int scale) {
    const QImage cells = cellImage(picture, frame);
    return cells.scaled(cells.width() * scale, cells.height() * scale, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

void drawArtwork(QPainter& painter, const pixfmt::PixPicture& picture, int frame, int scale) {
    const QImage cells = cellImage(picture, frame);
    painter.save();
    // With smoothing off the painter samples nearest-neighbour, so each cell stays a hard-edged
    // square as in artworkImage. Save and restore give the caller back its own hints.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRect(0, 0, cells.width() * scale, cells.height() * scale), cells);
    painter.restore();
}

}  // namespace tinterra

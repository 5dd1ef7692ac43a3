#pragma once

#include <QImage>

#include "pixfmt/picture.h"

class QPainter;

namespace tinterra {

// One pixel per cell of `frame`: the cell's palette colour, transparent where the cell is empty.
// The picture must have passed checkPicture.
QImage cellImage(const pixfmt::PixPicture& picture, int frame);

// The finished artwork with cells of `scale` pixels a side: solid squares of their colour,
// nothing where a cell is empty.
QImage artworkImage(const pixfmt::PixPicture& picture, int frame, int scale);

// The same squares drawn at the painter's origin.
void drawArtwork(QPainter& painter, const pixfmt::PixPicture& picture, int frame, int scale);

}  // namespace tinterra

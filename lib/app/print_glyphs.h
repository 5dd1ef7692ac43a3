#pragma once

#include <QImage>

#include "pixfmt/picture.h"

class QPainter;

namespace tinterra {

inline constexpr int kGlyphTile = 64;
inline constexpr int kGlyphColumns = 6;

// A 384 × 384 atlas of 6 × 6 tiles of 64 pixels: tile k (column k mod 6, row k div 6) holds the
// number k + 1 in black Roboto, centred, on a transparent background.
QImage blackGlyphs();

// The number `number` alone, as its atlas tile drawn at `tile` pixels instead of 64.
QImage blackGlyphTile(int number, int tile);

// The colour number of every non-empty cell of `frame`, 72 % of a cell wide and centred in it.
void drawCellNumbers(QPainter& painter, const pixfmt::PixFrame& frame, int cellPixels);

}  // namespace tinterra

#pragma once

#include <QRgb>
#include <vector>

#include "pixfmt/picture.h"

namespace tinterra {

// Throws ArgumentError "Invalid picture or frame" unless the picture has a first frame of 1 to 512
// cells a side, 1 to 36 palette colours written as "#RRGGBB", and `frame` names one of its frames.
void checkPictureShape(const pixfmt::PixPicture& picture, int frame);

// checkPictureShape, then FormatError "Invalid picture cells" unless the chosen frame has exactly
// width × height cells, each empty or a palette index.
void checkPicture(const pixfmt::PixPicture& picture, int frame);

// The palette as opaque colours, in palette order.
std::vector<QRgb> paletteColours(const pixfmt::PixPicture& picture);

}  // namespace tinterra

#pragma once

#include "app/picture_print_mode.h"
#include "app/printable_layout.h"
#include "pixfmt/picture.h"

class QPainter;

namespace tinterra {

// One swatch per palette colour below the picture area, up to six a row, each outlined in black
// and, except on an empty colouring page, labelled with its number. The painter's origin is the
// page's top-left margin corner.
void drawColourGuide(QPainter& painter, const pixfmt::PixPicture& picture, PicturePrintMode mode,
                     const PrintableLayout& layout);

}  // namespace tinterra

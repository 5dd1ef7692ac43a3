#pragma once

#include "app/picture_print_mode.h"
#include "pixfmt/picture.h"

namespace tinterra {

// The geometry of a printed page, in whole pixels unless the field is a double: the picture
// area on top, a colour guide below, a margin around and between them.
struct PrintableLayout {
    // Throws ArgumentError "Invalid picture or frame" for a picture without a usable first frame
    // or palette.
    PrintableLayout(const pixfmt::PixPicture& picture, PicturePrintMode mode);

    static constexpr int margin = 24;
    static constexpr int keyLabelGap = 12;

    int cellPixels;
    int gridWidth;
    int gridHeight;
    int contentWidth;
    int artworkLeft;
    int keyColumns;
    int keyRows;
    double keyCellWidth;
    int keySwatchPixels;
    double keyFontSize;
    int keyRowHeight;
    int width;
    int height;
};

}  // namespace tinterra

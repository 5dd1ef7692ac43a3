#pragma once

#include <QImage>

#include "app/picture_print_mode.h"
#include "app/print_sheets.h"
#include "app/printable_layout.h"
#include "pixfmt/picture.h"

namespace tinterra {

// Sheets of parts are drawn at this resolution over the planned area.
inline constexpr double kSheetDotsPerInch = 300.0;

// The printable page with the parts of `sheets` marked on its picture: each part's outline and,
// in its middle, the number of the sheet it prints on. The page as it is when there are no parts.
void drawPartMap(QImage& page, const PrintableLayout& layout, const PrintSheets& sheets);

// The sheet of part `part` (0-based): its page number ("2 / 10") and a small map of the parts with
// this one filled at the top, then the part's cells, as large as the sheet allows, with a mark on
// every edge where a neighbouring part begins or ends. Needs the UI thread (for fonts).
QImage drawPartSheet(const pixfmt::PixPicture& picture, PicturePrintMode mode, const PrintSheets& sheets,
                     int part);

// The cells of `frame` inside `cells`, as a frame of their own.
pixfmt::PixFrame cropFrame(const pixfmt::PixFrame& frame, const QRect& cells);

}  // namespace tinterra

#pragma once

#include <string>

#include "pixfmt/picture.h"

namespace pixfmt {

// The category written for pictures that carry none of their own (a PixPicture keeps no category).
inline constexpr const char* kWrittenCategory = "creations";

// The pix text of `picture`, which parsePix reads back to an equal picture. Throws
// std::invalid_argument for a picture the format cannot hold as it is (an empty or multi-line id or
// title, a palette entry that is not "#RRGGBB", a cell outside the palette, frames of other sizes,
// a limit of the format exceeded), so that a bad picture is never written.
std::string formatPix(const PixPicture& picture);

}  // namespace pixfmt

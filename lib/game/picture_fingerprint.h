#pragma once

#include <string>

#include "pixfmt/picture.h"

namespace tinterra {

// Identifies the content a saved painting was made for: "v1-" and the 32-bit FNV-1a hash (lower
// case hex) of the first frame's size, the par time, the palette and the first frame's cells.
std::string pictureFingerprint(const pixfmt::PixPicture& picture);

}  // namespace tinterra

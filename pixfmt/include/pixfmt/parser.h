#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pixfmt/exception.h"
#include "pixfmt/picture.h"

namespace pixfmt {

// Limits of the format.
inline constexpr std::size_t kMaxTextLength = 20 * 1024 * 1024;  // in UTF-16 code units
inline constexpr int kMaxSide = 512;
inline constexpr int kMaxColours = 36;
inline constexpr int kMaxFrames = 240;
inline constexpr std::int64_t kMaxTotalCells = 16'777'216;

// Parses a pix text (UTF-8). Throws PixFormatException with the first problem found.
PixPicture parsePix(std::string_view text);

}  // namespace pixfmt

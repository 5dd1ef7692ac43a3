#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/mask.h"

namespace tinterra {

// Largest mask a record may hold: the cells of a 1024 x 1024 picture.
inline constexpr std::size_t maxMaskCells = 1'048'576;
// Longest mask text accepted before any decoding work.
inline constexpr std::size_t maxMaskTextLength = 1'398'112;
// Prefix of the run-length form of a mask text.
inline constexpr std::string_view maskRunPrefix = "rle1:";

// The text of a mask: "" when empty, "rle1:" and the base64 of the runs (value, 16-bit
// big-endian length) when that is shorter than the mask, else the plain base64 of the bytes.
std::string encodeMask(const Mask& mask);

// The mask of a text written by encodeMask. Fails with a FormatError naming what is wrong;
// the size of a run-length mask is checked before it is allocated.
Mask decodeMask(std::string_view text);

}  // namespace tinterra

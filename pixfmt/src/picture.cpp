/*
 * Reads a picture's palette and first frame: argbAt turns one palette entry into an opaque ARGB
 * value, while cellCount and cellsPerColour tally the first frame's cells, so both need at least
 * one frame.
 */
#include "pixfmt/picture.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace pixfmt {

std::uint32_t PixPicture::argbAt(std::size_t index) const {
    const std::string& entry = palette.at(index);
    std::uint32_t rgb = 0;
    const char* digits = entry.data() + 1;
    // Parses the six digits after the leading character as base 16; for "#FF8000" rgb becomes
    // 0xFF8000 and the result 0xFFFF8000.
    const auto [end, error] = std::from_chars(digits, entry.data() + entry.size(), rgb, 16);
    if (entry.size() != 7 || error != std::errc() || end != entry.data() + entry.size()) {
        throw std::invalid_argument("palette entry is not #RRGGBB");
    }
    return 0xFF000000u | rgb;
}

int PixPicture::cellCount() const {
    const auto& cells = frames.front().cells;
    return static_cast<int>(cells.size()) -
           static_cast<int>(std::count(cells.begin(), cells.end(), kEmptyCell));
}

std::vector<int> PixPicture::cellsPerColour() const {
    std::vector<int> counts(palette.size(), 0);
    for (const std::uint8_t cell : frames.front().cells) {
        // Cells at or beyond the palette size add nothing, so the result has exactly one slot per
        // palette entry.
        if (cell < counts.size()) ++counts[cell];
    }
    return counts;
}

}  // namespace pixfmt

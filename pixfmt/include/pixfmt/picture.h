#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pixfmt {

// Cell value of an empty cell; any other value is a palette index.
inline constexpr std::uint8_t kEmptyCell = 255;

struct PixFrame {
    int width = 0;
    int height = 0;
    // Row-major: the cell in row r, column c is at r * width + c.
    std::vector<std::uint8_t> cells;
};

// A parsed picture. Immutable once parsed; shared as a const value.
struct PixPicture {
    std::string id;
    std::string title;
    std::vector<std::string> palette;  // "#RRGGBB" as written, 1 to 36 entries
    std::vector<PixFrame> frames;      // 1 to 240, all of the same size
    std::int64_t par = 0;              // par time in seconds
    std::int64_t fps = 0;              // 0 when absent

    int width() const { return frames.front().width; }
    int height() const { return frames.front().height; }

    // Palette entry `index` as 0xAARRGGBB with alpha 0xFF.
    std::uint32_t argbAt(std::size_t index) const;

    // Non-empty cells of the first frame.
    int cellCount() const;

    // Cells of the first frame per palette entry, in palette order.
    std::vector<int> cellsPerColour() const;
};

}  // namespace pixfmt

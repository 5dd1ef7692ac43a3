#pragma once

// The program's icon, the one drawing every format is made from: a small paint-by-numbers grid
// in the game's colours, four by four cells painted from the top left with two still to do.

#include <cstdint>

namespace tinterra::icon {

struct Colour {
    std::uint8_t red, green, blue;
};

inline constexpr Colour background{0x14, 0x0F, 0x1C};
inline constexpr Colour unpainted{0x26, 0x1D, 0x34};
inline constexpr Colour coral{0xFF, 0x6B, 0x6B};
inline constexpr Colour orange{0xFF, 0xA2, 0x6B};
inline constexpr Colour yellow{0xFF, 0xD9, 0x3D};
inline constexpr Colour teal{0x4E, 0xCD, 0xC4};
inline constexpr Colour violet{0xB3, 0x88, 0xFF};
inline constexpr Colour blue{0x6E, 0xB5, 0xFF};

inline constexpr int cellsPerSide = 4;
inline constexpr Colour cells[cellsPerSide][cellsPerSide] = {
    {coral, orange, yellow, teal},
    {orange, yellow, teal, blue},
    {yellow, teal, blue, violet},
    {teal, blue, unpainted, unpainted},
};

// Where the grid sits in an image `size` pixels square: a margin of a sixteenth round it, square
// cells, and a one-pixel gap between them from 32 pixels up.
struct Layout {
    int margin;
    int cell;
    int gap;
};

constexpr Layout layoutFor(int size) {
    return {size / 16, (size - 2 * (size / 16)) / cellsPerSide, size >= 32 ? 1 + size / 256 : 0};
}

constexpr Colour pixel(int size, int x, int y) {
    const Layout grid = layoutFor(size);
    const int column = (x - grid.margin) / grid.cell;
    const int row = (y - grid.margin) / grid.cell;
    if (x < grid.margin || y < grid.margin || column >= cellsPerSide || row >= cellsPerSide)
        return background;
    if ((x - grid.margin) % grid.cell < grid.gap || (y - grid.margin) % grid.cell < grid.gap)
        return background;
    return cells[row][column];
}

}  // namespace tinterra::icon

#pragma once

#include <cstdint>
#include <vector>

namespace tinterra::photo {

// Cells of a grid, row-major, each a palette index or pixfmt::kEmptyCell.
struct CellGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;
};

// Regions (4-connected, one colour) of this many cells or fewer are specks.
inline constexpr int kSpeckCells = 2;

// Gives every speck the neighbouring colour it shares most edges with (ties: the lower index),
// pass after pass until none is left or a pass changes nothing.
void mergeSpecks(CellGrid& grid);

// Empties the cells whose colour is near-white (`nearWhite[index]`) and that reach the border
// through near-white cells, unless that would leave fewer than `minPaintedShare` of the cells
// painted. Returns whether it did.
bool clearBackground(CellGrid& grid, const std::vector<bool>& nearWhite, double minPaintedShare);

}  // namespace tinterra::photo

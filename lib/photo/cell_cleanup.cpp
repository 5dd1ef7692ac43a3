/*
 * Cleans a palette-indexed cell grid in place: mergeSpecks repaints tiny one-colour regions with
 * the colour they border most, and clearBackground empties near-white cells joined to the border.
 * Both walk 4-neighbours through forNeighbours, and neither ever turns a cell into a painted
 * colour from an empty neighbour.
 */
#include "photo/cell_cleanup.h"

#include <algorithm>
#include <map>

#include "pixfmt/picture.h"

namespace tinterra::photo {
namespace {

// Caps the passes of mergeSpecks, since merges change which regions count as specks.
constexpr int kMaxPasses = 64;

// The 4-neighbours of cell `index` that lie inside the grid.
template <typename Visit>
void forNeighbours(const CellGrid& grid, int index, Visit visit) {
    const int column = index % grid.width, row = index / grid.width;
    if (column > 0) visit(index - 1);
    if (column + 1 < grid.width) visit(index + 1);
    if (row > 0) visit(index - grid.width);
    if (row + 1 < grid.height) visit(index + grid.width);
}

// The region of `start`'s colour around it, but stops looking once it is bigger than `limit`.
std::vector<int> regionUpTo(const CellGrid& grid, int start, std::size_t limit) {
    std::vector<int> region{start};
    const std::uint8_t colour = grid.cells[start];
    // Breadth-first growth that stops once more than `limit` cells are found; one step can add up
    // to four, so the result may overshoot, and callers only test whether it exceeds the limit.
    for (std::size_t next = 0; next < region.size() && region.size() <= limit; ++next) {
        forNeighbours(grid, region[next], [&](int neighbour) {
            if (grid.cells[neighbour] == colour &&
                std::find(region.begin(), region.end(), neighbour) == region.end()) {
                region.push_back(neighbour);
            }
        });
    }
    return region;
}

// The neighbouring colour the region shares most edges with; the lowest index among equals.
int mostSharedColour(const CellGrid& grid, const std::vector<int>& region) {
    const std::uint8_t own = grid.cells[region.front()];
    std::map<std::uint8_t, int> edges;
    for (const int cell : region) {
        forNeighbours(grid, cell, [&](int neighbour) {
            const std::uint8_t colour = grid.cells[neighbour];
            if (colour != own && colour != pixfmt::kEmptyCell) ++edges[colour];
        });
    }
    int best = -1, bestEdges = 0;
    for (const auto& [colour, count] : edges) {
        // std::map visits colours in ascending order and only a strictly larger count wins, so
        // ties go to the lower index: edges {3: 2, 5: 2} give 3. With no painted foreign neighbour
        // it returns −1.
        if (count > bestEdges) best = colour, bestEdges = count;
    }
    return best;
}

}  // namespace

void mergeSpecks(CellGrid& grid) {
    const int total = grid.width * grid.height;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        for (int start = 0; start < total; ++start) {
            if (grid.cells[start] == pixfmt::kEmptyCell) continue;
            const std::vector<int> region = regionUpTo(grid, start, kSpeckCells);
            if (region.size() > static_cast<std::size_t>(kSpeckCells)) continue;
            const int colour = mostSharedColour(grid, region);
            // A speck touching only the grid edge or empty cells has no colour to take and stays.
            if (colour < 0) continue;
            // Cells change in place, so regions examined later in the same pass already see the
            // new colours.
            for (const int cell : region) grid.cells[cell] = static_cast<std::uint8_t>(colour);
            changed = true;
        }
        if (!changed) return;
    }
}

bool clearBackground(CellGrid& grid, const std::vector<bool>& nearWhite, double minPaintedShare) {
    const int total = grid.width * grid.height;
    const auto isNearWhite = [&](int cell) {
        const std::uint8_t colour = grid.cells[cell];
        return colour != pixfmt::kEmptyCell && colour < nearWhite.size() && nearWhite[colour];
    };
    std::vector<bool> background(total, false);
    std::vector<int> pending;
    for (int cell = 0; cell < total; ++cell) {
        const int column = cell % grid.width, row = cell / grid.width;
        const bool onBorder = column == 0 || row == 0 || column + 1 == grid.width || row + 1 == grid.height;
        if (onBorder && isNearWhite(cell)) background[cell] = true, pending.push_back(cell);
    }
    int cleared = static_cast<int>(pending.size());
    // Depth-first flood from the border seeds through near-white neighbours; `background` marks
    // each cell once, so `cleared` counts each once.
    while (!pending.empty()) {
        const int cell = pending.back();
        pending.pop_back();
        forNeighbours(grid, cell, [&](int neighbour) {
            if (!background[neighbour] && isNearWhite(neighbour)) {
                background[neighbour] = true;
                pending.push_back(neighbour);
                ++cleared;
            }
        });
    }
    int painted = 0;
    for (int cell = 0; cell < total; ++cell) painted += grid.cells[cell] != pixfmt::kEmptyCell ? 1 : 0;
    const int left = painted - cleared;
    // Background cells are all painted, so `left` is what stays painted. Example: 100 cells all
    // painted, share 0.2: with 70 background, 30 ≥ 20 and it clears; with 85, 15 < 20 and the grid
    // is untouched.
    if (cleared == 0 || left <= 0 || left < minPaintedShare * total) return false;
    for (int cell = 0; cell < total; ++cell) {
        if (background[cell]) grid.cells[cell] = pixfmt::kEmptyCell;
    }
    return true;
}

}  // namespace tinterra::photo

#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace tinterra {

// Visits, in order, the cells of a width x height grid that the segment (x0, y0)-(x1, y1) crosses,
// in fractional cell units. The segment is first clipped to the grid (Liang-Barsky), then walked
// cell by cell (Amanatides-Woo). Where it passes exactly through a grid corner the walk steps
// diagonally, so the two cells beside the corner are not touched. At most width + height + 1
// cells are visited. Coordinates must be finite.
template <class Visit>
void traverseSegment(double x0, double y0, double x1, double y1, int width, int height, Visit&& visit) {
    if (width <= 0 || height <= 0) return;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double tmin = 0;
    double tmax = 1;
    const auto clip = [&](double origin, double delta, int size) {
        if (delta == 0) return origin >= 0 && origin < size;
        const double a = -origin / delta;
        const double b = (size - origin) / delta;
        tmin = std::max(tmin, std::min(a, b));
        tmax = std::min(tmax, std::max(a, b));
        return true;
    };
    if (!clip(x0, dx, width) || !clip(y0, dy, height) || tmin > tmax) return;

    constexpr double inset = 1e-9;
    const auto cellAt = [&](double t, double origin, double delta, int size) {
        return static_cast<int>(std::floor(std::clamp(origin + delta * t, 0.0, size - inset)));
    };
    int column = cellAt(tmin, x0, dx, width);
    int row = cellAt(tmin, y0, dy, height);
    const int endColumn = cellAt(tmax, x0, dx, width);
    const int endRow = cellAt(tmax, y0, dy, height);

    constexpr double infinity = std::numeric_limits<double>::infinity();
    const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const double deltaX = dx == 0 ? infinity : 1 / std::abs(dx);
    const double deltaY = dy == 0 ? infinity : 1 / std::abs(dy);
    double nextX = dx == 0 ? infinity : ((stepX > 0 ? column + 1 : column) - x0) / dx;
    double nextY = dy == 0 ? infinity : ((stepY > 0 ? row + 1 : row) - y0) / dy;

    const int limit = width + height + 1;
    for (int visited = 1;; ++visited) {
        visit(column, row);
        if ((column == endColumn && row == endRow) || visited >= limit) return;
        if (nextX < nextY) {
            column += stepX;
            nextX += deltaX;
        } else if (nextY < nextX) {
            row += stepY;
            nextY += deltaY;
        } else {
            column += stepX;
            row += stepY;
            nextX += deltaX;
            nextY += deltaY;
        }
        if (column < 0 || column >= width || row < 0 || row >= height) return;
    }
}

}  // namespace tinterra

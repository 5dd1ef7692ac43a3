/*
 * Helpers for the photo tests. flatPhoto paints rectangles of exact colour onto a filled image,
 * and regionSizes measures the connected areas of one palette index in a converted frame, so tests
 * can check colours and areas and that no small specks remain.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <string>
#include <vector>

#include "pixfmt/picture.h"

namespace tinterra::testing {

// A flat area of one colour.
struct Shape {
    QRect rect;
    QColor colour;
};

// A photo of `size` filled with `background`, the shapes painted over it in order.
inline QImage flatPhoto(QSize size, const QColor& background, const std::vector<Shape>& shapes = {}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    for (const Shape& shape : shapes) painter.fillRect(shape.rect, shape.colour);
    return image;
}

// Sizes of the 4-connected regions of one colour (empty cells left out), smallest first.
inline std::vector<int> regionSizes(const pixfmt::PixFrame& frame) {
    std::vector<bool> seen(frame.cells.size(), false);
    std::vector<int> sizes;
    // Cells are row-major, width cells per row, and each unseen non-empty cell starts a new region
    // that is grown with an explicit stack. A cell is marked seen when it is pushed, which keeps
    // it from being counted twice. Empty cells never join a region, since only cells equal to the
    // region's own value are pushed; a 2 x 2 frame {0, 0, 1, empty} gives {1, 2}.
    for (std::size_t start = 0; start < frame.cells.size(); ++start) {
        if (seen[start] || frame.cells[start] == pixfmt::kEmptyCell) continue;
        int size = 0;
        std::vector<std::size_t> pending{start};
        seen[start] = true;
        while (!pending.empty()) {
            const std::size_t cell = pending.back();
            pending.pop_back();
            ++size;
            const int column = static_cast<int>(cell % frame.width),
                      row = static_cast<int>(cell / frame.width);
            const auto visit = [&](int c, int r) {
                if (c < 0 || r < 0 || c >= frame.width || r >= frame.height) return;
                const std::size_t next = static_cast<std::size_t>(r) * frame.width + c;
                if (!seen[next] && frame.cells[next] == frame.cells[cell])
                    seen[next] = true, pending.push_back(next);
            };
            visit(column - 1, row);
            visit(column + 1, row);
            visit(column, row - 1);
            visit(column, row + 1);
        }
        sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

}  // namespace tinterra::testing

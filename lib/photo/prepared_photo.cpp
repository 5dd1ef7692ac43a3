/*
 * Builds every averaged grid of a PreparedPhoto in one pass over the photo's pixels. cutAxis cuts
 * the width and the height at the cell edges of all sizes together. addRow sums each photo row
 * into column pieces. The row's spans then add those sums, weighted, into row-piece × column-piece
 * totals. Finally, each size's cells are added up from whole pieces, and gridImage divides by the
 * covered area and converts back to sRGB. All sums are kept in linear light, with transparency
 * blended onto white, so each cell is a true mix of light rather than a mean of gamma-encoded
 * values.
 */
#include <QSize>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "photo/colour_space.h"
#include "photo/photo_picture.h"

namespace tinterra {
namespace {

// One slot per entry of pictureSizes.
constexpr std::size_t kSizes = pictureSizes.size();

// Grid size for `cells` on the photo's longer side, the shorter side in proportion.
QSize gridSize(QSize photo, int cells) {
    const int longer = std::max(photo.width(), photo.height());
    const int shorter = std::min(photo.width(), photo.height());
    // For example, a 4000 × 3000 photo at 48 cells gets round(48 × 3000 / 4000) = 36 across, which
    // gives 48 × 36. The at-least-1 keeps a row even for a very thin photo.
    const int across =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(cells) * shorter / longer)));
    return photo.width() >= photo.height() ? QSize(cells, across) : QSize(across, cells);
}

// One axis of the photo cut at the cell edges of every size together: a piece between two
// neighbouring cuts lies inside one cell of each size, so sums over pieces add up to exact cell
// sums for all sizes, and every pixel is read once for all of them.
struct Axis {
    struct Span {
        // One overlap of a photo pixel with a piece.
        int pixel;
        int piece;
        float weight;  // the length of pixel ∩ piece, in pixels
    };
    std::vector<Span> spans;     // ordered by pixel
    // Holds pixels + 1 entries; the last one is pushed after the loop.
    std::vector<int> firstSpan;  // spans of pixel p: [firstSpan[p], firstSpan[p + 1])
    int pieces = 0;
    // For each size, the cell that each piece falls in.
    std::array<std::vector<int>, kSizes> cellOfPiece;
    std::array<std::vector<double>, kSizes> covered;  // pixels per cell, to divide by
};

Axis cutAxis(int pixels, const std::array<int, kSizes>& cells) {
    std::vector<double> cuts;
    for (const int count : cells) {
        // Cuts sit at c × pixels / count. For example, 100 pixels and 32 cells give cuts at 0,
        // 3.125, 6.25 and so on.
        for (int c = 0; c <= count; ++c) cuts.push_back(static_cast<double>(c) * pixels / count);
    }
    std::sort(cuts.begin(), cuts.end());
    // Cuts shared by several sizes are kept once; 0 and pixels are shared by all of them. Keeping
    // duplicates would create pieces of zero length.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    Axis axis;
    axis.pieces = static_cast<int>(cuts.size()) - 1;
    for (std::size_t s = 0; s < kSizes; ++s) {
        axis.covered[s].assign(cells[s], 0.0);
        for (int k = 0; k < axis.pieces; ++k) {
            // The piece's midpoint decides its cell, so a cut exactly on a cell edge cannot be
            // rounded into the wrong cell; the min keeps the last piece inside the last cell.
            const double middle = (cuts[k] + cuts[k + 1]) / 2;
            axis.cellOfPiece[s].push_back(
                std::min(cells[s] - 1, static_cast<int>(middle * cells[s] / pixels)));
        }
    }
    int piece = 0;
    for (int p = 0; p < pixels; ++p) {
        axis.firstSpan.push_back(static_cast<int>(axis.spans.size()));
        // Walks the pieces that start before the pixel's right edge, beginning with the piece the
        // previous pixel ended in.
        while (piece < axis.pieces && cuts[piece] < p + 1) {
            const double overlap =
                std::min(p + 1.0, cuts[piece + 1]) - std::max(static_cast<double>(p), cuts[piece]);
            // Pieces that only touch the pixel at a point are skipped.
            if (overlap > 0) {
                axis.spans.push_back({p, piece, static_cast<float>(overlap)});
                for (std::size_t s = 0; s < kSizes; ++s)
                    axis.covered[s][axis.cellOfPiece[s][piece]] += overlap;
            }
            // The piece runs on into the next pixel, so it stays current for p + 1.
            if (cuts[piece + 1] > p + 1) break;
            ++piece;
        }
    }
    axis.firstSpan.push_back(static_cast<int>(axis.spans.size()));
    return axis;
}

// Adds one photo row, in linear light with transparency blended onto white, into `pieces`
// (red, green, blue per column piece).
template <bool withAlpha>
void addRow(const QRgb* line, const Axis& columns, std::vector<float>& pieces) {
    // Lookup table indexed by the 0..255 channel value.
    const auto& linear = photo::linearFromSrgb();
    for (const Axis::Span& span : columns.spans) {
        const QRgb pixel = line[span.pixel];
        float* sum = pieces.data() + static_cast<std::size_t>(span.piece) * 3;
        float r = linear[qRed(pixel)], g = linear[qGreen(pixel)], b = linear[qBlue(pixel)];
        if constexpr (withAlpha) {
            const float alpha = qAlpha(pixel) / 255.0f;
            // Blends onto white, which is 1 in linear light; alpha 0 gives pure white.
            r = alpha * r + (1 - alpha);
            g = alpha * g + (1 - alpha);
            b = alpha * b + (1 - alpha);
        }
        sum[0] += span.weight * r;
        sum[1] += span.weight * g;
        sum[2] += span.weight * b;
    }
}

// Each cell's mean is its sum divided by the covered width × covered height. Dividing by the
// covered area, rather than by a nominal cell size, keeps edge cells exact.
QImage gridImage(QSize size, const std::vector<double>& sums, const std::vector<double>& columnsCovered,
                 const std::vector<double>& rowsCovered) {
    QImage grid(size, QImage::Format_RGB32);
    for (int r = 0; r < size.height(); ++r) {
        auto* line = reinterpret_cast<QRgb*>(grid.scanLine(r));
        for (int c = 0; c < size.width(); ++c) {
            const double* sum = sums.data() + (static_cast<std::size_t>(r) * size.width() + c) * 3;
            const double area = columnsCovered[c] * rowsCovered[r];
            line[c] = qRgb(photo::srgbFromLinear(static_cast<float>(sum[0] / area)),
                           photo::srgbFromLinear(static_cast<float>(sum[1] / area)),
                           photo::srgbFromLinear(static_cast<float>(sum[2] / area)));
        }
    }
    return grid;
}

QImage pixelsOf(const QImage& photo) {
    // A null photo becomes a single white pixel, so every size still gets a grid.
    if (photo.isNull()) {
        QImage white(1, 1, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    // Only these two formats are produced, so addRow can read each line as QRgb values that are
    // not premultiplied.
    return photo.convertToFormat(photo.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

PreparedPhoto::PreparedPhoto(const QImage& photo) {
    const QImage pixels = pixelsOf(photo);
    std::array<QSize, kSizes> grids;
    std::array<int, kSizes> widths{}, heights{};
    for (std::size_t s = 0; s < kSizes; ++s) {
        grids[s] = gridSize(pixels.size(), pictureSizes[s]);
        widths[s] = grids[s].width();
        heights[s] = grids[s].height();
    }
    const Axis columns = cutAxis(pixels.width(), widths);
    const Axis rows = cutAxis(pixels.height(), heights);

    // The photo summed into row pieces × column pieces, one row of pixels at a time.
    const std::size_t rowSize = static_cast<std::size_t>(columns.pieces) * 3;
    // A float accumulator for one photo row, cleared before each row; the totals across rows are
    // kept in double.
    std::vector<float> rowPieces(rowSize);
    std::vector<double> pieces(rowSize * rows.pieces, 0.0);
    // Alpha blending is only done when the photo has an alpha channel; the template picks the
    // blending once per row rather than per pixel.
    const bool withAlpha = pixels.format() == QImage::Format_ARGB32;
    for (int y = 0; y < pixels.height(); ++y) {
        std::fill(rowPieces.begin(), rowPieces.end(), 0.0f);
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        withAlpha ? addRow<true>(line, columns, rowPieces) : addRow<false>(line, columns, rowPieces);
        // Adds this photo row into every row piece it overlaps, weighted by the overlap length.
        for (int i = rows.firstSpan[y]; i < rows.firstSpan[y + 1]; ++i) {
            const Axis::Span& span = rows.spans[i];
            double* target = pieces.data() + static_cast<std::size_t>(span.piece) * rowSize;
            for (std::size_t j = 0; j < rowSize; ++j) target[j] += span.weight * rowPieces[j];
        }
    }

    // Each size's cells are sums of whole pieces.
    for (std::size_t s = 0; s < kSizes; ++s) {
        std::vector<double> sums(static_cast<std::size_t>(widths[s]) * heights[s] * 3, 0.0);
        for (int ky = 0; ky < rows.pieces; ++ky) {
            // Start of the cell row, at size s, that holds this row piece.
            const std::size_t row = static_cast<std::size_t>(rows.cellOfPiece[s][ky]) * widths[s];
            for (int kx = 0; kx < columns.pieces; ++kx) {
                const double* piece = pieces.data() + static_cast<std::size_t>(ky) * rowSize + kx * 3;
                double* cell = sums.data() + (row + columns.cellOfPiece[s][kx]) * 3;
                cell[0] += piece[0];
                cell[1] += piece[1];
                cell[2] += piece[2];
            }
        }
        averaged_[s] = gridImage(grids[s], sums, columns.covered[s], rows.covered[s]);
    }
}

const QImage& PreparedPhoto::averaged(int cells) const {
    const auto found = std::find(pictureSizes.begin(), pictureSizes.end(), cells);
    // Only the sizes in pictureSizes have grids.
    if (found == pictureSizes.end()) throw std::invalid_argument("picture size must be 32, 48 or 64 cells");
    return averaged_[found - pictureSizes.begin()];
}

}  // namespace tinterra

#include <QSize>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "photo/colour_space.h"
#include "photo/photo_picture.h"

namespace tinterra {
namespace {

// Grid size for `cells` on the photo's longer side, the shorter side in proportion.
QSize gridSize(QSize photo, int cells) {
    const int longer = std::max(photo.width(), photo.height());
    const int shorter = std::min(photo.width(), photo.height());
    const int across =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(cells) * shorter / longer)));
    return photo.width() >= photo.height() ? QSize(cells, across) : QSize(across, cells);
}

// How the pixels of one axis fall into the cells of that axis: pixel p covers [p, p + 1), which in
// cell units is [p * cells / pixels, (p + 1) * cells / pixels); each overlap with a cell is a span.
struct Span {
    int pixel;
    int cell;
    float weight;  // length of the overlap, in cell units
};

struct AxisSpans {
    std::vector<Span> spans;      // ordered by pixel
    std::vector<int> firstSpan;   // spans of pixel p: [firstSpan[p], firstSpan[p + 1])
    std::vector<double> covered;  // total weight per cell, to divide by
};

AxisSpans axisSpans(int pixels, int cells) {
    AxisSpans axis;
    axis.covered.assign(cells, 0.0);
    axis.firstSpan.reserve(pixels + 1);
    for (int p = 0; p < pixels; ++p) {
        axis.firstSpan.push_back(static_cast<int>(axis.spans.size()));
        const double start = static_cast<double>(p) * cells / pixels;
        const double end = static_cast<double>(p + 1) * cells / pixels;
        for (int c = static_cast<int>(start); c < cells && c < end; ++c) {
            const double overlap = std::min(end, c + 1.0) - std::max(start, static_cast<double>(c));
            if (overlap <= 0) continue;
            axis.spans.push_back({p, c, static_cast<float>(overlap)});
            axis.covered[c] += overlap;
        }
    }
    axis.firstSpan.push_back(static_cast<int>(axis.spans.size()));
    return axis;
}

// One target grid: its spans and the running sums of linear red, green and blue per cell.
struct Accumulator {
    QSize size;
    AxisSpans columns;
    AxisSpans rows;
    std::vector<float> rowSums;  // the current photo row, per grid column
    std::vector<double> sums;    // per cell

    Accumulator(QSize photo, QSize grid)
        : size(grid),
          columns(axisSpans(photo.width(), grid.width())),
          rows(axisSpans(photo.height(), grid.height())),
          rowSums(static_cast<std::size_t>(grid.width()) * 3),
          sums(static_cast<std::size_t>(grid.width()) * grid.height() * 3) {}

    void addRow(int y, const float* linear) {
        std::fill(rowSums.begin(), rowSums.end(), 0.0f);
        for (const Span& span : columns.spans) {
            const float* pixel = linear + static_cast<std::size_t>(span.pixel) * 3;
            float* sum = rowSums.data() + static_cast<std::size_t>(span.cell) * 3;
            sum[0] += span.weight * pixel[0];
            sum[1] += span.weight * pixel[1];
            sum[2] += span.weight * pixel[2];
        }
        for (int s = rows.firstSpan[y]; s < rows.firstSpan[y + 1]; ++s) {
            const Span& span = rows.spans[s];
            double* target = sums.data() + static_cast<std::size_t>(span.cell) * size.width() * 3;
            for (std::size_t i = 0; i < rowSums.size(); ++i) target[i] += span.weight * rowSums[i];
        }
    }

    QImage image() const {
        QImage grid(size, QImage::Format_RGB32);
        for (int r = 0; r < size.height(); ++r) {
            auto* line = reinterpret_cast<QRgb*>(grid.scanLine(r));
            for (int c = 0; c < size.width(); ++c) {
                const double* sum = sums.data() + (static_cast<std::size_t>(r) * size.width() + c) * 3;
                const double area = columns.covered[c] * rows.covered[r];
                line[c] = qRgb(photo::srgbFromLinear(static_cast<float>(sum[0] / area)),
                               photo::srgbFromLinear(static_cast<float>(sum[1] / area)),
                               photo::srgbFromLinear(static_cast<float>(sum[2] / area)));
            }
        }
        return grid;
    }
};

// One row of the photo in linear light, transparent parts blended onto white.
void linearRow(const QImage& photo, int y, std::vector<float>& out) {
    const auto& linear = photo::linearFromSrgb();
    const auto* line = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
    float* target = out.data();
    if (photo.format() == QImage::Format_RGB32) {
        for (int x = 0; x < photo.width(); ++x, target += 3) {
            const QRgb pixel = line[x];
            target[0] = linear[qRed(pixel)];
            target[1] = linear[qGreen(pixel)];
            target[2] = linear[qBlue(pixel)];
        }
        return;
    }
    for (int x = 0; x < photo.width(); ++x, target += 3) {
        const QRgb pixel = line[x];
        const float alpha = qAlpha(pixel) / 255.0f;
        target[0] = alpha * linear[qRed(pixel)] + (1 - alpha);
        target[1] = alpha * linear[qGreen(pixel)] + (1 - alpha);
        target[2] = alpha * linear[qBlue(pixel)] + (1 - alpha);
    }
}

QImage pixelsOf(const QImage& photo) {
    if (photo.isNull()) {
        QImage white(1, 1, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    return photo.convertToFormat(photo.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

// One pass over the photo feeds all three grids, so a large photo is read once.
PreparedPhoto::PreparedPhoto(const QImage& photo) {
    const QImage pixels = pixelsOf(photo);
    std::vector<Accumulator> grids;
    grids.reserve(pictureSizes.size());
    for (const int cells : pictureSizes) grids.emplace_back(pixels.size(), gridSize(pixels.size(), cells));
    std::vector<float> row(static_cast<std::size_t>(pixels.width()) * 3);
    for (int y = 0; y < pixels.height(); ++y) {
        linearRow(pixels, y, row);
        for (Accumulator& grid : grids) grid.addRow(y, row.data());
    }
    for (std::size_t i = 0; i < grids.size(); ++i) averaged_[i] = grids[i].image();
}

const QImage& PreparedPhoto::averaged(int cells) const {
    const auto found = std::find(pictureSizes.begin(), pictureSizes.end(), cells);
    if (found == pictureSizes.end()) throw std::invalid_argument("picture size must be 32, 48 or 64 cells");
    return averaged_[found - pictureSizes.begin()];
}

}  // namespace tinterra

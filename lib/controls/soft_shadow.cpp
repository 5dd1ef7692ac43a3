#include "controls/soft_shadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace tinterra {

namespace {

// Three box blurs of this radius come close to a Gaussian of the blur's standard deviation.
int boxRadius(int blur) {
    const double sigma = blur * 0.57735 + 0.5;
    const double width = std::sqrt(4 * sigma * sigma + 1);
    return std::max(1, static_cast<int>(std::lround((width - 1) / 2)));
}

// One box blur of `radius` along every row of `values` (width × height), zero outside.
void blurRows(std::vector<float>& values, int width, int height, int radius) {
    std::vector<float> line(static_cast<std::size_t>(width));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* row = values.data() + static_cast<std::ptrdiff_t>(y) * width;
        float sum = 0;
        for (int x = 0; x <= std::min(radius, width - 1); ++x) sum += row[x];
        for (int x = 0; x < width; ++x) {
            line[static_cast<std::size_t>(x)] = sum * scale;
            if (x + radius + 1 < width) sum += row[x + radius + 1];
            if (x - radius >= 0) sum -= row[x - radius];
        }
        std::copy(line.begin(), line.end(), row);
    }
}

// The same along every column, a whole row at a time so that memory is read in order. Rows
// are blurred in place; the last `radius + 1` rows as they were before are kept aside, since
// the window still has to take them out.
void blurColumns(std::vector<float>& values, int width, int height, int radius) {
    const auto w = static_cast<std::size_t>(width);
    const auto kept = static_cast<std::size_t>(radius + 1);
    std::vector<float> sums(w, 0.0f);
    std::vector<float> before(kept * w);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const auto row = [&](int y) { return values.data() + static_cast<std::ptrdiff_t>(y) * width; };
    const auto keptRow = [&](int y) { return before.data() + (static_cast<std::size_t>(y) % kept) * w; };
    for (int y = 0; y <= std::min(radius, height - 1); ++y)
        for (std::size_t x = 0; x < w; ++x) sums[x] += row(y)[x];
    for (int y = 0; y < height; ++y) {
        float* target = row(y);
        std::copy(target, target + width, keptRow(y));
        for (std::size_t x = 0; x < w; ++x) target[x] = sums[x] * scale;
        if (y + radius + 1 < height)
            for (std::size_t x = 0; x < w; ++x) sums[x] += row(y + radius + 1)[x];
        if (y - radius >= 0)
            for (std::size_t x = 0; x < w; ++x) sums[x] -= keptRow(y - radius)[x];
    }
}

QImage makeShadow(QSize size, int radius, int blur, const QColor& colour) {
    const int margin = SoftShadow::margin(blur);
    const QSize full = size + QSize(2 * margin, 2 * margin);
    QImage mask(full, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(margin, margin, size.width(), size.height()), radius, radius);
    }
    const int width = full.width();
    const int height = full.height();
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y * width + x)] = row[x] / 255.0f;
    }
    const int box = boxRadius(blur);
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(alpha, width, height, box);
        blurColumns(alpha, width, height, box);
    }
    QImage shadow(full, QImage::Format_ARGB32_Premultiplied);
    const auto opacity = static_cast<float>(colour.alphaF());
    const auto red = static_cast<float>(colour.red());
    const auto green = static_cast<float>(colour.green());
    const auto blue = static_cast<float>(colour.blue());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(alpha[static_cast<std::size_t>(y * width + x)], 0.0f, 1.0f) * opacity;
            // Rounded to the nearest level, premultiplied.
            const auto level = [a](float c) { return static_cast<int>(c * a + 0.5f); };
            row[x] = qRgba(level(red), level(green), level(blue), level(255.0f));
        }
    }
    return shadow;
}

}  // namespace

int SoftShadow::margin(int blur) {
    return 3 * boxRadius(blur) + 1;
}

// The start-up worker draws the tiles' card (and its shadow) while the UI thread paints.
QImage SoftShadow::of(QSize size, int radius, int blur, const QColor& colour) {
    using Key = std::tuple<int, int, int, int, QRgb>;
    static std::mutex making;
    // Tiles of a list share one size. Never destroyed: a worker may still be drawing at exit.
    static auto& made = *new std::map<Key, QImage>;
    const std::lock_guard lock(making);
    const Key key{size.width(), size.height(), radius, blur, colour.rgba()};
    auto found = made.find(key);
    if (found == made.end()) {
        if (made.size() > 16) made.clear();
        found = made.emplace(key, makeShadow(size, radius, blur, colour)).first;
    }
    return found->second;
}

}  // namespace tinterra

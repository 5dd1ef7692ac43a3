#include "controls/soft_shadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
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

// One box blur pass along rows (`stride` 1) or columns, over `count` lines of `length` values.
void boxPass(std::vector<float>& values, int length, int count, int step, int lineStride, int radius) {
    std::vector<float> line(static_cast<std::size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < count; ++l) {
        float* base = values.data() + static_cast<std::ptrdiff_t>(l) * lineStride;
        auto at = [&](int i) {
            return i < 0 || i >= length ? 0.0f : base[static_cast<std::ptrdiff_t>(i) * step];
        };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = sum * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
        for (int i = 0; i < length; ++i)
            base[static_cast<std::ptrdiff_t>(i) * step] = line[static_cast<std::size_t>(i)];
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
        boxPass(alpha, width, height, 1, width, box);
        boxPass(alpha, height, width, width, 1, box);
    }
    QImage shadow(full, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(alpha[static_cast<std::size_t>(y * width + x)], 0.0f, 1.0f) *
                            static_cast<float>(colour.alphaF());
            const auto channel = [a](int c) { return static_cast<int>(std::lround(c * a)); };
            row[x] = qRgba(channel(colour.red()), channel(colour.green()), channel(colour.blue()),
                           static_cast<int>(std::lround(255 * a)));
        }
    }
    return shadow;
}

}  // namespace

int SoftShadow::margin(int blur) {
    return 3 * boxRadius(blur) + 1;
}

QImage SoftShadow::of(QSize size, int radius, int blur, const QColor& colour) {
    using Key = std::tuple<int, int, int, int, QRgb>;
    static std::map<Key, QImage> made;  // tiles of a list share one size
    const Key key{size.width(), size.height(), radius, blur, colour.rgba()};
    auto found = made.find(key);
    if (found == made.end()) {
        if (made.size() > 16) made.clear();
        found = made.emplace(key, makeShadow(size, radius, blur, colour)).first;
    }
    return found->second;
}

}  // namespace tinterra

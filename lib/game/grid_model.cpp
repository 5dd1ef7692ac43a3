/*
 * Builds the per-picture drawing data once per attempt: for each palette entry its colour, the
 * grey an unpainted cell shows, and a number colour chosen to stay readable on that grey. Cell
 * centres per colour are taken from the controller and the grid lines are generated from its width
 * and height. Greys are derived from relative luminance, so colours of similar lightness get
 * similar greys.
 */
#include "game/grid_model.h"

#include <algorithm>
#include <cmath>

#include "game/paint_controller.h"

namespace tinterra {
namespace {

// Standard sRGB decoding of one 0 to 1 channel into linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

GridModel::GridModel(const pixfmt::PixPicture& picture, const PaintController& controller)
    : width(controller.width()), height(controller.height()) {
    for (std::size_t index = 0; index < picture.palette.size(); ++index) {
        const QColor colour = QColor::fromRgba(picture.argbAt(index));
        colours.push_back(colour);
        const QColor grey = greyFor(colour);
        greys.push_back(grey);
        // Greys brighter than 0.35 luminance get dark, slightly transparent numbers; darker greys
        // get white ones.
        numberColours.push_back(relativeLuminance(grey) > 0.35 ? QColor(22, 16, 31, 204)
                                                               : QColor(255, 255, 255, 217));
    }
    targetPoints = controller.targetPointsByColour();
    gridLines = buildGridLines(width, height);
}

QColor GridModel::greyFor(const QColor& colour) {
    // Luminance 0 gives a = 0 and v = 76.5, so level 77 and blue 81; luminance 1 gives v = 234.6,
    // so level 235 and blue 239. The 0.6 power spreads dark colours apart.
    const double a = std::pow(relativeLuminance(colour), 0.6);
    const double v = (0.62 * a + 0.3) * 255;
    const int level = static_cast<int>(std::lround(v));
    const int blue = static_cast<int>(std::lround(std::clamp(v + 4, 0.0, 255.0)));
    return QColor(level, level, blue);
}

std::vector<float> GridModel::buildGridLines(int width, int height) {
    std::vector<float> lines;
    // Exactly width + 1 vertical and height + 1 horizontal lines of four floats each.
    lines.reserve(static_cast<std::size_t>(width + height + 2) * 4);
    for (int x = 0; x <= width; ++x) lines.insert(lines.end(), {float(x), 0.0f, float(x), float(height)});
    for (int y = 0; y <= height; ++y) lines.insert(lines.end(), {0.0f, float(y), float(width), float(y)});
    return lines;
}

}  // namespace tinterra

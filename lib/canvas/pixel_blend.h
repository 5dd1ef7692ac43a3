#pragma once

#include <QColor>
#include <cstdint>

namespace tinterra {

// Per-pixel arithmetic on 0xAARRGGBB words for the grid's own rasterising.

// Every channel of `pixel` times `alpha` / 255, rounded.
inline std::uint32_t scaleChannels(std::uint32_t pixel, std::uint32_t alpha) {
    std::uint32_t redBlue = (pixel & 0xFF00FFu) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0xFF00FFu) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return alphaGreen | redBlue;
}

// A premultiplied pixel over an opaque one.
inline std::uint32_t over(std::uint32_t below, std::uint32_t premultiplied) {
    return premultiplied + scaleChannels(below, 255 - qAlpha(premultiplied));
}

// An opaque colour at `alpha` (0..255) over an opaque pixel.
inline std::uint32_t mix(std::uint32_t below, std::uint32_t colour, std::uint32_t alpha) {
    return scaleChannels(colour, alpha) + scaleChannels(below, 255 - alpha);
}

inline std::uint32_t alphaByte(double alpha) {
    return static_cast<std::uint32_t>(qBound(0.0, alpha, 1.0) * 255 + 0.5);
}

}  // namespace tinterra

#pragma once

#include <QColor>
#include <cstdint>
#include <cstring>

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

// The same for two pixels in one word.
inline std::uint64_t scaleChannels(std::uint64_t pixels, std::uint64_t alpha) {
    constexpr std::uint64_t lanes = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t half = 0x0080008000800080ull;
    std::uint64_t redBlue = (pixels & lanes) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & lanes) + half) >> 8) & lanes;
    std::uint64_t alphaGreen = ((pixels >> 8) & lanes) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & lanes) + half) & ~lanes;
    return alphaGreen | redBlue;
}

// Opaque pixels darkened to `keep` / 255, as black at 255 - `keep` over them; two at a time.
inline void darken(std::uint32_t* pixels, int count, std::uint32_t keep) {
    constexpr std::uint64_t opaque = 0xFF000000FF000000ull;
    int index = 0;
    for (; index + 1 < count; index += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, pixels + index, sizeof pair);
        pair = scaleChannels(pair, std::uint64_t{keep}) | opaque;
        std::memcpy(pixels + index, &pair, sizeof pair);
    }
    if (index < count) pixels[index] = scaleChannels(pixels[index], keep) | 0xFF000000u;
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

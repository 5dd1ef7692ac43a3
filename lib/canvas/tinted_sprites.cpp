/*
 * Tints effect-atlas tiles by setting each pixel to the opaque colour scaled by that pixel's
 * coverage, caching the result per tile and colour for one atlas.
 */
#include "canvas/tinted_sprites.h"

#include "canvas/pixel_blend.h"

namespace tinterra {

const QImage& TintedSprites::tile(const QImage& atlas, EffectTile tile, QRgb colour) {
    // A different atlas makes every cached tile stale; reaching 512 tiles drops them all rather
    // than evicting one.
    if (atlas.cacheKey() != atlasKey || tiles.size() >= maxTiles) {
        tiles.clear();
        atlasKey = atlas.cacheKey();
    }
    const QRgb opaque = colour | 0xFF000000u;
    // The tile index goes in the high 32 bits and the colour in the low: a ring (4) in 0xFFFF0000
    // gives 4 << 32 | 0xFFFF0000.
    const quint64 key = (quint64(static_cast<unsigned>(tile)) << 32) | opaque;
    const auto found = tiles.constFind(key);
    if (found != tiles.constEnd()) return *found;
    // White premultiplied ink: each pixel's coverage is its alpha.
    QImage tinted = atlas.copy(effectTile(tile)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tinted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) line[x] = scaleChannels(opaque, qAlpha(line[x]));
    }
    return *tiles.insert(key, std::move(tinted));
}

}  // namespace tinterra

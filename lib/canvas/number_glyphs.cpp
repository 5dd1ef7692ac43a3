/*
 * Builds, for each palette index, a square number glyph already blended over that index's grey, so
 * drawing a number is a plain pixel copy. prepare rebuilds the whole set only when the atlas
 * image, the side, the fade rounded to a byte or the number of colours differs from the last
 * build. glyphOnGrey scales one atlas tile, reads its alpha as ink coverage and records each row's
 * inked columns for callers to copy.
 */
#include "canvas/number_glyphs.h"

#include <algorithm>

#include "canvas/pixel_blend.h"
#include "canvas/sprites.h"

namespace tinterra {
namespace {

// The white tile scaled to `side`, each pixel the colour (with its alpha times the fade) at
// the tile's coverage there, over the grey.
NumberGlyphs::Glyph glyphOnGrey(const QImage& tile, int side, QColor colour, double fade,
                                const QColor& grey) {
    // The fade scales the ink's own alpha, so with alpha 0.8 and fade 0.5 the ink is 0.4 and the
    // number fades toward the grey beneath.
    colour.setAlphaF(colour.alphaF() * fade);
    const std::uint32_t ink = qPremultiply(colour.rgba());
    const QImage coverage = tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    NumberGlyphs::Glyph glyph;
    glyph.side = side;
    glyph.pixels.reserve(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(coverage.constScanLine(y));
        int first = side;
        int end = 0;
        for (int x = 0; x < side; ++x) {
            const std::uint32_t covered = qAlpha(line[x]);
            glyph.pixels.push_back(over(grey.rgb(), scaleChannels(ink, covered)));
            if (covered == 0) continue;
            first = std::min(first, x);
            end = x + 1;
        }
        // A row with no ink keeps first at side and end at 0, so the max turns it into the empty
        // span [side, side).
        glyph.inkSpans.emplace_back(first, std::max(first, end));
    }
    return glyph;
}

}  // namespace

bool NumberGlyphs::prepare(const QImage& atlas, const std::vector<QColor>& numberColours,
                           const std::vector<QColor>& greys, int side, double fade) {
    // Fades that round to the same byte count as unchanged and reuse the glyphs.
    const std::uint32_t fadeNow = alphaByte(fade);
    if (atlas.cacheKey() == atlasKey && side == glyphSide && fadeNow == fadeByte &&
        glyphs.size() == numberColours.size())
        return false;
    atlasKey = atlas.cacheKey();
    glyphSide = side;
    fadeByte = fadeNow;
    glyphs.clear();
    // greys is indexed alongside numberColours, so it must hold at least as many entries.
    for (std::size_t index = 0; index < numberColours.size(); ++index) {
        const QImage tile = atlas.copy(glyphTile(static_cast<int>(index)));
        glyphs.push_back(glyphOnGrey(tile, side, numberColours[index], fade, greys[index]));
    }
    return true;
}

}  // namespace tinterra

#include "canvas/number_glyphs.h"

#include <algorithm>

#include "canvas/pixel_blend.h"
#include "canvas/sprites.h"

namespace tinterra {
namespace {

// The white tile scaled to `side` and tinted: each pixel is the colour (premultiplied, with its
// alpha times the fade) scaled by the tile's coverage there.
NumberGlyphs::Glyph tintedGlyph(const QImage& tile, int side, QColor colour, double fade) {
    colour.setAlphaF(colour.alphaF() * fade);
    const std::uint32_t ink = qPremultiply(colour.rgba());
    NumberGlyphs::Glyph glyph;
    glyph.image = tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(glyph.image.scanLine(y));
        int first = side;
        int end = 0;
        for (int x = 0; x < side; ++x) {
            line[x] = scaleChannels(ink, qAlpha(line[x]));
            if (qAlpha(line[x]) == 0) continue;
            first = std::min(first, x);
            end = x + 1;
        }
        glyph.inkSpans.emplace_back(first, std::max(first, end));
    }
    return glyph;
}

}  // namespace

bool NumberGlyphs::prepare(const QImage& atlas, const std::vector<QColor>& numberColours, int side,
                           double fade) {
    const std::uint32_t fadeNow = alphaByte(fade);
    if (atlas.cacheKey() == atlasKey && side == glyphSide && fadeNow == fadeByte &&
        glyphs.size() == numberColours.size())
        return false;
    atlasKey = atlas.cacheKey();
    glyphSide = side;
    fadeByte = fadeNow;
    glyphs.clear();
    for (std::size_t index = 0; index < numberColours.size(); ++index) {
        const QImage tile = atlas.copy(glyphTile(static_cast<int>(index)));
        glyphs.push_back(tintedGlyph(tile, side, numberColours[index], fade));
    }
    return true;
}

}  // namespace tinterra

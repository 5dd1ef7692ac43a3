#pragma once

#include <QColor>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinterra {

// The number of every palette colour at the size a cell has on screen, in its number colour at
// the zoom's fade, already blended over the grey of an unpainted cell of that colour: a number
// is then drawn by copying its pixels. Drawn anew only when the size or the fade changes. Each
// row keeps the span that holds ink, so copying skips the plain grey margins.
class NumberGlyphs {
public:
    struct Glyph {
        int side = 0;
        std::vector<QRgb> pixels;                   // opaque, row by row
        std::vector<std::pair<int, int>> inkSpans;  // per row: [first, end) columns with ink
        const QRgb* row(int y) const { return pixels.data() + static_cast<std::ptrdiff_t>(y) * side; }
    };

    // True when the glyphs were drawn anew.
    bool prepare(const QImage& atlas, const std::vector<QColor>& numberColours,
                 const std::vector<QColor>& greys, int side, double fade);

    int side() const { return glyphSide; }
    const Glyph& glyph(int paletteIndex) const { return glyphs[static_cast<std::size_t>(paletteIndex)]; }

private:
    std::vector<Glyph> glyphs;
    qint64 atlasKey = 0;
    int glyphSide = 0;
    std::uint32_t fadeByte = 0;
};

}  // namespace tinterra

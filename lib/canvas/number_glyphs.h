#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

namespace tinterra {

// The number of every palette colour at the size a cell has on screen, in its number colour at
// the zoom's fade: premultiplied images ready to blend, drawn anew only when the size or the
// fade changes. Each row keeps the span that holds ink, so blending skips the empty margins.
class NumberGlyphs {
public:
    struct Glyph {
        QImage image;
        std::vector<std::pair<int, int>> inkSpans;  // per row: [first, end) columns with ink
    };

    // True when the glyphs were drawn anew.
    bool prepare(const QImage& atlas, const std::vector<QColor>& numberColours, int side, double fade);

    int side() const { return glyphSide; }
    const Glyph& glyph(int paletteIndex) const { return glyphs[static_cast<std::size_t>(paletteIndex)]; }

private:
    std::vector<Glyph> glyphs;
    qint64 atlasKey = 0;
    int glyphSide = 0;
    std::uint32_t fadeByte = 0;
};

}  // namespace tinterra

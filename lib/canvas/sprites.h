#pragma once

#include <QImage>
#include <QRect>
#include <memory>

namespace tinterra {

// The two pre-rendered atlases of the canvas, white on transparent, tinted when drawn: the
// numbers on unpainted cells and the shapes of the flying effects.
struct Sprites {
    QImage glyphs;   // 384 x 384, tile k (column k mod 6, row k div 6) shows the number k + 1
    QImage effects;  // 320 x 64, one tile per EffectTile
};

using SpritesPtr = std::shared_ptr<const Sprites>;

inline constexpr int spriteTile = 64;
inline constexpr int glyphColumns = 6;

// The tile of the number of palette index `index` (which shows index + 1).
inline QRect glyphTile(int index) {
    return QRect(spriteTile * (index % glyphColumns), spriteTile * (index / glyphColumns), spriteTile,
                 spriteTile);
}

enum class EffectTile { star, softDot, confetti, streak, ring };

inline QRect effectTile(EffectTile tile) {
    return QRect(spriteTile * static_cast<int>(tile), 0, spriteTile, spriteTile);
}

// Both atlases; throws StateError when an image cannot be made. Safe on a worker thread.
Sprites buildSprites();

QImage drawGlyphAtlas();
QImage drawEffectAtlas();

}  // namespace tinterra

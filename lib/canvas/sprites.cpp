/*
 * Draws both atlases and throws StateError when either image comes back null.
 */
#include "canvas/sprites.h"

#include "platform/errors.h"

namespace tinterra {

Sprites buildSprites() {
    Sprites sprites{drawGlyphAtlas(), drawEffectAtlas()};
    if (sprites.glyphs.isNull() || sprites.effects.isNull()) throw StateError("Sprites could not be drawn");
    return sprites;
}

}  // namespace tinterra

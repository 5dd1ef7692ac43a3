#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>

#include "canvas/sprites.h"

namespace tinterra {

// Tiles of the effect atlas in a particle's colour (its alpha left to the drawing's opacity),
// made on first use. The toolkit cannot tint an image as it draws it, so each colour in use
// gets its own copy; the cache is emptied when it grows past a few hundred colours.
class TintedSprites {
public:
    const QImage& tile(const QImage& atlas, EffectTile tile, QRgb colour);

private:
    static constexpr qsizetype maxTiles = 512;
    QHash<quint64, QImage> tiles;
    qint64 atlasKey = 0;
};

}  // namespace tinterra

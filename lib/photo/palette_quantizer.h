#pragma once

#include <QRgb>
#include <cstdint>
#include <vector>

namespace tinterra::photo {

struct Quantized {
    std::vector<QRgb> palette;        // distinct colours, each used by some cell
    std::vector<std::uint8_t> cells;  // palette index per cell
};

// At most `maxColours` colours for `colours` (one per cell), chosen in CIELAB: the photo's own
// colours when it has no more than that, otherwise k-means seeded by splitting the colour cloud
// where it varies most. Deterministic.
Quantized quantize(const std::vector<QRgb>& colours, int maxColours);

}  // namespace tinterra::photo

#pragma once

#include <Qt>
#include <optional>

namespace tinterra {

// What a key does on the painting.
enum class PaintKeyAction { selectColour, fit, back, find, eraser, brush, toggleNumbers, toggleSparkle };

struct PaintKey {
    PaintKeyAction action;
    int colour = -1;  // for selectColour: the palette index
    bool operator==(const PaintKey&) const = default;
};

// The painting's shortcuts: 1 to 9 select the colours (only as many as the palette has), 0 fits
// the view, Escape goes back, F finds, E and B pick the eraser and the brush, N and S toggle
// numbers and sparkle. Only a key pressed alone counts (the number pad's digits too); there is no
// key for the bucket.
std::optional<PaintKey> paintKeyFor(int key, Qt::KeyboardModifiers modifiers, int paletteSize);

}  // namespace tinterra

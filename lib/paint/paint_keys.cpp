/*
 * Maps a key press to a painting action, or to none. Only unmodified keys count, plus the digits
 * when they carry the keypad modifier.
 */
#include "paint/paint_keys.h"

#include <algorithm>

namespace tinterra {

std::optional<PaintKey> paintKeyFor(int key, Qt::KeyboardModifiers modifiers, int paletteSize) {
    // The number pad's digits are the same keys as the main row's.
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    // Ctrl+F gives none; keypad 5 (KeypadModifier) passes; a keypad key that is not a digit, such
    // as Enter, is rejected.
    if (modifiers != Qt::NoModifier && !(digit && modifiers == Qt::KeypadModifier)) return std::nullopt;
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int colour = key - Qt::Key_1;
        // Key 3 gives colour 2, which is refused with a 2-colour palette; with 12 colours only the
        // first 9 are reachable.
        if (colour >= std::min(paletteSize, 9)) return std::nullopt;
        return PaintKey{PaintKeyAction::selectColour, colour};
    }
    switch (key) {
        case Qt::Key_0:
            return PaintKey{PaintKeyAction::fit};
        case Qt::Key_Escape:
            return PaintKey{PaintKeyAction::back};
        case Qt::Key_F:
            return PaintKey{PaintKeyAction::find};
        case Qt::Key_E:
            return PaintKey{PaintKeyAction::eraser};
        case Qt::Key_B:
            return PaintKey{PaintKeyAction::brush};
        case Qt::Key_N:
            return PaintKey{PaintKeyAction::toggleNumbers};
        case Qt::Key_S:
            return PaintKey{PaintKeyAction::toggleSparkle};
        default:
            return std::nullopt;
    }
}

}  // namespace tinterra

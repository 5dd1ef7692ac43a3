/*
 * Maps each print mode to its fixed name and back. printModeFromName tries the three modes in turn
 * with an exact, case-sensitive comparison and returns none for any other name.
 */
#include "app/picture_print_mode.h"

namespace tinterra {

std::string_view printModeName(PicturePrintMode mode) {
    switch (mode) {
        case PicturePrintMode::empty:
            return "empty";
        case PicturePrintMode::numbered:
            return "numbered";
        case PicturePrintMode::colour:
            return "colour";
    }
    // This is reached only for a value outside the three enumerators.
    return "numbered";
}

std::optional<PicturePrintMode> printModeFromName(std::string_view name) {
    for (const PicturePrintMode mode :
         {PicturePrintMode::empty, PicturePrintMode::numbered, PicturePrintMode::colour}) {
        if (printModeName(mode) == name) return mode;
    }
    return std::nullopt;
}

}  // namespace tinterra

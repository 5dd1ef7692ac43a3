#pragma once

#include <optional>
#include <string_view>

namespace tinterra {

// What a printed page shows: a colouring page without numbers, one with the colour number in
// every cell, or the finished picture.
enum class PicturePrintMode { empty, numbered, colour };

// "empty", "numbered" or "colour": the names used in file names and on the command line.
std::string_view printModeName(PicturePrintMode mode);
std::optional<PicturePrintMode> printModeFromName(std::string_view name);

}  // namespace tinterra

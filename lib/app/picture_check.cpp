/*
 * Validates a picture before drawing. checkPictureShape checks the sizes, the palette and the
 * frame index, and checkPicture adds a check of the chosen frame's cells. paletteColours turns the
 * palette into QRgb values for drawing.
 */
#include "app/picture_check.h"

#include <algorithm>

#include "platform/errors.h"

namespace tinterra {
namespace {

constexpr int kMaxSide = 512;
constexpr std::size_t kMaxColours = 36;

bool isHexColour(const std::string& entry) {
    // An entry must be exactly 7 characters: '#' followed by six hex digits in either case.
    // "#FFaa00" passes and "#FFF" does not.
    return entry.size() == 7 && entry[0] == '#' && std::all_of(entry.begin() + 1, entry.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

void checkPictureShape(const pixfmt::PixPicture& picture, int frame) {
    // The frames.empty() test comes first so that, through the short-circuit of &&, nothing else
    // is evaluated on a picture with no frames.
    const bool valid = !picture.frames.empty() && picture.width() >= 1 && picture.width() <= kMaxSide &&
                       picture.height() >= 1 && picture.height() <= kMaxSide && !picture.palette.empty() &&
                       picture.palette.size() <= kMaxColours &&
                       std::all_of(picture.palette.begin(), picture.palette.end(), isHexColour) &&
                       frame >= 0 && static_cast<std::size_t>(frame) < picture.frames.size();
    if (!valid) throw ArgumentError("Invalid picture or frame");
}

void checkPicture(const pixfmt::PixPicture& picture, int frame) {
    checkPictureShape(picture, frame);
    const auto& cells = picture.frames[static_cast<std::size_t>(frame)].cells;
    const auto expected =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    const std::size_t colours = picture.palette.size();
    const bool valid =
        cells.size() == expected && std::all_of(cells.begin(), cells.end(), [&](std::uint8_t cell) {
            // A cell must be empty or below the palette size. With 3 colours, only 0, 1 and 2 are
            // accepted besides the empty value.
            return cell == pixfmt::kEmptyCell || cell < colours;
        });
    if (!valid) throw FormatError("Invalid picture cells");
}

std::vector<QRgb> paletteColours(const pixfmt::PixPicture& picture) {
    std::vector<QRgb> colours;
    colours.reserve(picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) colours.push_back(picture.argbAt(i));
    return colours;
}

}  // namespace tinterra

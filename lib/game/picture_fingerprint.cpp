/*
 * Builds the content fingerprint: a text header of the first frame's size, the par time and the
 * palette colours is hashed with 32-bit FNV-1a, and the first frame's cell bytes then continue
 * that same hash.
 */
#include "game/picture_fingerprint.h"

#include <QString>
#include <cstdint>
#include <cstdio>

namespace tinterra {

std::string pictureFingerprint(const pixfmt::PixPicture& picture) {
    // The picture needs at least one frame, and later frames do not change the fingerprint.
    const pixfmt::PixFrame& frame = picture.frames.front();
    std::string header = std::to_string(frame.width) + "," + std::to_string(frame.height) + "," +
                         std::to_string(picture.par) + ",";
    for (const std::string& colour : picture.palette) header += colour;
    header += ":";

    constexpr std::uint32_t prime = 16777619u;
    std::uint32_t hash = 0x811C9DC5u;
    // The text is hashed by UTF-16 code unit, the unit that saved fingerprints were made with.
    for (const char16_t unit : QString::fromStdString(header).toStdU16String()) {
        hash ^= unit;
        hash *= prime;
    }
    for (const std::uint8_t cell : frame.cells) {
        hash ^= cell;
        hash *= prime;
    }
    char hex[16];
    // No zero padding: a hash of 0x0000abcd prints as "abcd".
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(hash));
    return std::string("v1-") + hex;
}

}  // namespace tinterra

/*
 * Converts masks to text and back. encodeMask tries run-length runs and falls back to plain base64
 * once they stop paying. decodeMask picks the form by the prefix and checks sizes before
 * allocating. Bad base64 and bad runs become a FormatError.
 */
#include "state/mask_codec.h"

#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "state/base64.h"

namespace tinterra {
namespace {

// The largest length the 16-bit field of a run holds; longer stretches split into several runs.
constexpr std::size_t maxRunLength = 65'535;

std::vector<std::uint8_t> decodeBase64OrFail(std::string_view text) {
    std::optional<std::vector<std::uint8_t>> bytes = base64Decode(text);
    if (!bytes) throw FormatError("Invalid mask encoding");
    return std::move(*bytes);
}

}  // namespace

std::string encodeMask(const Mask& mask) {
    if (mask.empty()) return "";
    const std::span<const std::uint8_t> bytes = mask.view();
    std::vector<std::uint8_t> runs;
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::uint8_t value = bytes[position];
        std::size_t length = 1;
        while (position + length < bytes.size() && length < maxRunLength && bytes[position + length] == value)
            ++length;
        runs.push_back(value);
        runs.push_back(static_cast<std::uint8_t>(length >> 8));
        runs.push_back(static_cast<std::uint8_t>(length & 0xFF));
        // The run form is only worth writing while it stays shorter than the mask.
        if (runs.size() >= bytes.size()) return base64Encode(bytes);
        position += length;
    }
    return std::string(maskRunPrefix) + base64Encode(runs);
}

Mask decodeMask(std::string_view text) {
    if (text.size() > maxMaskTextLength) throw FormatError("Encoded mask exceeds limit");
    if (!text.starts_with(maskRunPrefix)) return Mask(decodeBase64OrFail(text));

    const std::vector<std::uint8_t> runs = decodeBase64OrFail(text.substr(maskRunPrefix.size()));
    // Each run is three bytes: the value, then the length's high and low bytes.
    if (runs.size() % 3 != 0) throw FormatError("Invalid mask runs");
    std::size_t total = 0;
    for (std::size_t i = 0; i < runs.size(); i += 3) {
        const std::size_t length = (std::size_t{runs[i + 1]} << 8) | runs[i + 2];
        if (length == 0) throw FormatError("Invalid empty mask run");
        total += length;
        // Summed in a first pass so a short text claiming many 65535-cell runs cannot force a huge
        // allocation.
        if (total > maxMaskCells) throw FormatError("Mask allocation exceeds limit");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < runs.size(); i += 3) {
        const std::size_t length = (std::size_t{runs[i + 1]} << 8) | runs[i + 2];
        bytes.insert(bytes.end(), length, runs[i]);
    }
    return Mask(std::move(bytes));
}

}  // namespace tinterra

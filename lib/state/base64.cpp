/*
 * Encodes bytes as padded base64 text and decodes it back strictly, refusing any text that would
 * not re-encode to itself. Decoding looks each character up in a 256-entry table built at compile
 * time from the alphabet.
 */
#include "state/base64.h"

#include <array>

namespace tinterra {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Valid entries are all below 64, so this value marks characters outside the alphabet.
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = invalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> decodeTable = makeDecodeTable();

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Every started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    text.resize((bytes.size() + 2) / 3 * 4);
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = alphabet[(group >> 18) & 63];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = alphabet[(group >> 6) & 63];
        *out++ = alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A last group of one or two bytes is placed at the top as if zero-filled; one byte yields
        // two characters and "==", two bytes yield three and "=".
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *out++ = alphabet[(group >> 18) & 63];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    // An empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // Only the last two characters are checked for padding; an "=" anywhere earlier maps to the
    // invalid marker and fails its group.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    // Example: "TWE=" has one pad, so 4 / 4 * 3 - 1 = 2 bytes.
    bytes.resize(text.size() / 4 * 3 - padding);
    std::uint8_t* out = bytes.data();
    const std::size_t fullGroups = padding > 0 ? text.size() / 4 - 1 : text.size() / 4;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t g = 0; g < fullGroups; ++g, in += 4) {
        const std::uint8_t a = decodeTable[in[0]], b = decodeTable[in[1]], c = decodeTable[in[2]],
                           d = decodeTable[in[3]];
        if (((a | b | c | d) & 0xC0) != 0) return std::nullopt;  // only the invalid marker has these bits
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        *out++ = static_cast<std::uint8_t>(group >> 16);
        *out++ = static_cast<std::uint8_t>(group >> 8);
        *out++ = static_cast<std::uint8_t>(group);
    }
    if (padding > 0) {
        const std::uint8_t a = decodeTable[in[0]], b = decodeTable[in[1]];
        if (a == invalid || b == invalid) return std::nullopt;
        if (padding == 2) {
            // With two pads, 12 bits carry 8 bits of data, so the low four bits of the second
            // character must be zero.
            if ((b & 0x0F) != 0) return std::nullopt;
            *out++ = static_cast<std::uint8_t>((a << 2) | (b >> 4));
        } else {
            const std::uint8_t c = decodeTable[in[2]];
            // With one pad, 18 bits carry 16, so the low two bits of the third character must be
            // zero.
            if (c == invalid || (c & 0x03) != 0) return std::nullopt;
            *out++ = static_cast<std::uint8_t>((a << 2) | (b >> 4));
            *out++ = static_cast<std::uint8_t>((b << 4) | (c >> 2));
        }
    }
    return bytes;
}

}  // namespace tinterra

/*
 * Reads whole files as UTF-8 text for the tool's commands. readUtf8File reads the raw bytes, then
 * checks them with isValidUtf8, and returns either the text or one of two fixed problem strings.
 */
#include "file_text.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace tinterra::tool {

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t value;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        // A lead byte whose sequence runs past the end, such as a lone 0xE2 as the last byte, is
        // rejected.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Rejects overlong forms: C0 80 decodes to 0, which is below 0x80, the smallest value a
        // two-byte sequence may carry.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Surrogate halves and values above U+10FFFF are not valid Unicode scalar values.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

FileText readUtf8File(const std::string& path) {
    // Binary mode keeps the bytes exactly as stored, with no newline translation on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read the file"};
    std::ostringstream content;
    content << in.rdbuf();
    // Only bad() counts as a read failure.
    if (in.bad()) return {std::nullopt, "cannot read the file"};
    std::string bytes = std::move(content).str();
    if (!isValidUtf8(bytes)) return {std::nullopt, "not UTF-8 text"};
    return {std::move(bytes), {}};
}

}  // namespace tinterra::tool

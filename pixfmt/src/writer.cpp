/*
 * Turns a picture into PIX text. checkPicture first enforces the limits the format and its parser
 * need, throwing invalid_argument through check at the first breach. formatPix then writes the
 * header lines, a blank line before each frame and one line of cell characters per row. The checks
 * must run first, since formatPix indexes the first frame and kDigits without checking again.
 */
#include "pixfmt/writer.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "pixfmt/parser.h"

namespace pixfmt {
namespace {

// Maps a palette index to one character: index 10 is written as 'a', index 35 as 'z'.
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

bool isHexColour(const std::string& entry) {
    if (entry.size() != 7 || entry[0] != '#') return false;
    for (std::size_t i = 1; i < entry.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
    }
    return true;
}

// A header value survives the parser's line split and trimming only when it has no line break and
// no space at its ends (multi-byte whitespace at the ends is left to the parser's own trimming).
bool isHeaderValue(const std::string& value) {
    if (value.empty() || value.find('\n') != std::string::npos) return false;
    const auto first = static_cast<unsigned char>(value.front());
    const auto last = static_cast<unsigned char>(value.back());
    return !std::isspace(first) && !std::isspace(last);
}

void check(bool condition, const char* problem) {
    if (!condition) throw std::invalid_argument(std::string("cannot write picture: ") + problem);
}

void checkPicture(const PixPicture& picture) {
    check(isHeaderValue(picture.id), "id must be one line without surrounding spaces");
    check(isHeaderValue(picture.title), "title must be one line without surrounding spaces");
    check(!picture.palette.empty() && picture.palette.size() <= static_cast<std::size_t>(kMaxColours),
          "palette must have 1 to 36 colours");
    for (const std::string& entry : picture.palette)
        check(isHexColour(entry), "palette entry is not #RRGGBB");
    check(!picture.frames.empty() && picture.frames.size() <= static_cast<std::size_t>(kMaxFrames),
          "there must be 1 to 240 frames");
    check(picture.frames.size() == 1 || picture.fps >= 1, "an animated picture needs fps of at least 1");
    // Read only after the frame count was checked, so front() is never taken on an empty list.
    const int width = picture.frames.front().width;
    const int height = picture.frames.front().height;
    check(width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide, "size must be 1 to 512");
    // Multiplied in 64 bits so that width × height × frames cannot wrap before the comparison.
    check(static_cast<std::int64_t>(width) * height * static_cast<std::int64_t>(picture.frames.size()) <=
              kMaxTotalCells,
          "too many cells");
    for (const PixFrame& frame : picture.frames) {
        check(frame.width == width && frame.height == height, "frames differ in size");
        check(frame.cells.size() == static_cast<std::size_t>(width) * height,
              "frame cells do not match its size");
        for (const std::uint8_t cell : frame.cells) {
            // The empty marker is allowed in any frame; every other value must index the palette,
            // which together with the palette limit keeps the kDigits lookup below in range.
            check(cell == kEmptyCell || cell < picture.palette.size(), "cell outside the palette");
        }
    }
}

}  // namespace

std::string formatPix(const PixPicture& picture) {
    checkPicture(picture);
    const int width = picture.width();
    const int height = picture.height();
    std::string text = "PIX 1\nid " + picture.id + "\ntitle " + picture.title + "\ncategory " +
                       kWrittenCategory + "\nsize " + std::to_string(width) + ' ' + std::to_string(height) +
                       "\npalette";
    for (const std::string& entry : picture.palette) text += ' ' + entry;
    text += "\nframes " + std::to_string(picture.frames.size());
    // The fps line is left out when fps is 0, which checkPicture allows only for a single frame.
    if (picture.fps != 0) text += "\nfps " + std::to_string(picture.fps);
    text += "\npar " + std::to_string(picture.par) + '\n';
    // Reserves room for the frames: each row takes width characters plus a newline, and each frame
    // one more for its blank line; a 3 × 2 frame adds (3 + 1) × 2 + 1 = 9 characters.
    text.reserve(text.size() + picture.frames.size() * (static_cast<std::size_t>(width + 1) * height + 1));
    for (const PixFrame& frame : picture.frames) {
        text += '\n';
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const std::uint8_t cell = frame.cells[static_cast<std::size_t>(row) * width + column];
                text += cell == kEmptyCell ? '.' : kDigits[cell];
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace pixfmt

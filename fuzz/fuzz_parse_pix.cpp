// libFuzzer target for the picture parser: any bytes must either give a picture that keeps
// the format's invariants or a PixFormatException with a line, and "\r\n" line ends must read
// exactly like "\n".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "pixfmt/parser.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// fps is only required when there is more than one frame. Each frame must match the picture's
// size, and each cell must be the empty marker or a valid palette index. Every palette colour must
// have 0xFF as its top ARGB byte. The per-colour counts must add up to cellCount.
void checkPicture(const pixfmt::PixPicture& picture) {
    require(!picture.id.empty() && !picture.title.empty());
    require(!picture.palette.empty() && picture.palette.size() <= pixfmt::kMaxColours);
    require(!picture.frames.empty() && picture.frames.size() <= pixfmt::kMaxFrames);
    require(picture.frames.size() == 1 || picture.fps >= 1);
    const int width = picture.width();
    const int height = picture.height();
    require(width >= 1 && width <= pixfmt::kMaxSide && height >= 1 && height <= pixfmt::kMaxSide);
    for (const pixfmt::PixFrame& frame : picture.frames) {
        require(frame.width == width && frame.height == height);
        require(frame.cells.size() == static_cast<std::size_t>(width) * height);
        for (const std::uint8_t cell : frame.cells) {
            require(cell == pixfmt::kEmptyCell || cell < picture.palette.size());
        }
    }
    for (std::size_t i = 0; i < picture.palette.size(); ++i) require(picture.argbAt(i) >> 24 == 0xFF);
    int counted = 0;
    for (const int count : picture.cellsPerColour()) counted += count;
    require(counted == picture.cellCount());
}

// On success only picture is set. On a parse error, message and line are set and picture stays
// empty.
struct Outcome {
    std::optional<pixfmt::PixPicture> picture;
    std::string message;
    int line = 0;
};

Outcome parse(std::string_view text) {
    Outcome outcome;
    try {
        outcome.picture = pixfmt::parsePix(text);
    } catch (const pixfmt::PixFormatException& error) {
        // Every refusal must name a line, counting from 1.
        require(error.line() >= 1);
        outcome.message = error.message();
        outcome.line = error.line();
    }
    return outcome;
}

// Compares id, title, palette, par, fps and each frame's cells, in frame order.
bool samePicture(const pixfmt::PixPicture& a, const pixfmt::PixPicture& b) {
    if (a.id != b.id || a.title != b.title || a.palette != b.palette || a.par != b.par || a.fps != b.fps ||
        a.frames.size() != b.frames.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        if (a.frames[i].cells != b.frames[i].cells) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome plain = parse(text);
    if (plain.picture) checkPicture(*plain.picture);

    std::string crlf;
    crlf.reserve(size + size / 8);
    // Each '\n' becomes "\r\n", and any '\r' already in the text stays. For example, "a\nb"
    // becomes "a\r\nb".
    for (const char c : text) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    // Inputs whose converted text is longer than kMaxTextLength are not compared.
    if (crlf.size() > pixfmt::kMaxTextLength) return 0;
    const Outcome windows = parse(crlf);
    // Both parses must succeed or both fail. A failure must give the same message and the same
    // line, so a "\r\n" counts as one line end.
    require(plain.picture.has_value() == windows.picture.has_value());
    if (plain.picture) {
        require(samePicture(*plain.picture, *windows.picture));
    } else {
        require(plain.message == windows.message && plain.line == windows.line);
    }
    return 0;
}

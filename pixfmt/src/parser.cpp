#include "pixfmt/parser.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pixfmt {
namespace {

// ---- UTF-8 helpers: the text is measured and trimmed like a UTF-16 string would be. ----

struct CodePoint {
    char32_t value;
    std::size_t bytes;
};

// The length a lead byte announces; continuation bytes and invalid leads give 1, so scanning
// always moves forward.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray byte counts as one replacement character
}

CodePoint decodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = sequenceLength(lead);
    // A stray byte, or a sequence cut off by the end of the text, decodes as U+FFFD spanning one
    // byte.
    if (length == 1 || pos + length > text.size()) return {lead < 0x80 ? lead : U'\uFFFD', 1};
    // The lead's payload bits: 0x7F >> 2 = 0x1F keeps five bits of a two-byte lead, and 0x7F >> 4
    // = 0x07 keeps three of a four-byte lead.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // A bad continuation byte also gives U+FFFD over one byte, so decoding resumes at the next
        // byte.
        if ((next & 0xC0) != 0x80) return {U'\uFFFD', 1};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// The code point that ends at `end` (exclusive).
CodePoint decodeBefore(std::string_view text, std::size_t end) {
    // Steps back over at most three continuation bytes to a possible lead; if the sequence decoded
    // there does not end exactly at `end`, the last byte counts as a lone replacement character.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const CodePoint point = decodeAt(text, start);
    if (start + point.bytes != end) return {U'\uFFFD', 1};
    return point;
}

// Code points above U+FFFF count as two units, as a surrogate pair would; a replacement character
// counts as one.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint point = decodeAt(text, pos);
        units += point.value > 0xFFFF ? 2 : 1;
        pos += point.bytes;
    }
    return units;
}

// The Unicode white-space characters plus U+FEFF, so a byte-order mark is trimmed like a space.
bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last < 0x80) {
            if (!isWhitespace(last)) break;
            text.remove_suffix(1);
            continue;
        }
        const CodePoint point = decodeBefore(text, text.size());
        if (!isWhitespace(point.value)) break;
        text.remove_suffix(point.bytes);
    }
    return text;
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty()) {
        const CodePoint point = decodeAt(text, 0);
        if (!isWhitespace(point.value)) break;
        text.remove_prefix(point.bytes);
    }
    return text;
}

std::string_view trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

// Splits on runs of whitespace; an empty or all-whitespace text gives no parts.
std::vector<std::string_view> splitWhitespace(std::string_view text) {
    std::vector<std::string_view> parts;
    text = trim(text);
    while (!text.empty()) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            const CodePoint point = decodeAt(text, pos);
            if (isWhitespace(point.value)) break;
            pos += point.bytes;
        }
        parts.push_back(text.substr(0, pos));
        text = trimLeft(text.substr(pos));
    }
    return parts;
}

// Reads an integer the way the content tools write them: optional sign, then decimal
// digits or "0x" and hexadecimal digits. Anything else, or a value beyond 64 bits, is no number.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // "0x" is taken as a prefix only when at least one character follows it, so "0x" alone reads
    // as decimal and fails on the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    unsigned long long magnitude = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // Checked before multiplying so that magnitude * base + digit stays within 2^63, which
        // lets INT64_MIN parse; e.g. for "-9223372036854775808" the last step has magnitude
        // 922337203685477580 and bound (2^63 - 8) / 10, which is the same value, so it passes.
        if (magnitude > (static_cast<unsigned long long>(INT64_MAX) + 1 - digit) / base) return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    // 2^63 is allowed only with a minus sign.
    if (!negative && magnitude > static_cast<unsigned long long>(INT64_MAX)) return std::nullopt;
    // The negation is done in unsigned arithmetic, so 2^63 needs no signed overflow on its way to
    // INT64_MIN.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

bool isHexColour(std::string_view entry) {
    if (entry.size() != 7 || entry[0] != '#') return false;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

[[noreturn]] void fail(std::string message, int line) {
    throw PixFormatException(std::move(message), line);
}

// ---- Lines: pieces between "\n", trailing whitespace removed, numbered from 1. ----

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line, or nothing at the end of the text.
    std::optional<std::string_view> next() {
        if (finished_) return std::nullopt;
        const char* start = text_.data() + pos_;
        const std::size_t remaining = text_.size() - pos_;
        const void* newline = remaining == 0 ? nullptr : std::memchr(start, '\n', remaining);
        std::size_t length = remaining;
        if (newline == nullptr) {
            finished_ = true;
            // Marks the empty piece after a final newline: "a\n" gives "a" and then this empty
            // piece, while "a" alone ends on "a" itself.
            endPiece_ = remaining == 0;
        } else {
            length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        }
        // Steps past the newline; after the last piece pos_ runs one past the end, but finished_
        // stops any further read.
        pos_ += length + 1;
        ++number_;
        // Only trailing whitespace is removed, so leading spaces stay part of the line.
        return trimRight(std::string_view(start, length));
    }

    int number() const { return number_; }

    // Whether the last line returned is the empty piece after a final "\n": it counts as the
    // last line of the text, but it is the end of the text rather than a blank line.
    bool atEndPiece() const { return endPiece_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
    bool finished_ = false;
    bool endPiece_ = false;
};

class Header {
public:
    // Every line is kept, duplicates included; get walks from the back, so the last value wins.
    void set(std::string_view key, std::string_view value) { entries_.emplace_back(key, value); }

    // The last value given for `key`; empty when absent.
    std::string_view get(std::string_view key) const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->first == key) return it->second;
        }
        return {};
    }

    std::string_view required(std::string_view key) const {
        const std::string_view value = get(key);
        if (value.empty()) fail("missing required header \"" + std::string(key) + "\"", 1);
        return value;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> entries_;
};

// No palette index can reach this value, since palettes have at most 36 entries and kEmptyCell is
// 255.
constexpr std::uint8_t kBadCell = 254;

std::string characterAt(std::string_view row, std::size_t pos) {
    return std::string(row.substr(pos, decodeAt(row, pos).bytes));
}

// Finds the first cell of `row` that is not a valid index for `paletteSize` and fails with it.
[[noreturn]] void failOnBadCell(std::string_view row, std::size_t paletteSize, int line) {
    // Walks by characters, so a multi-byte character is quoted whole in the message.
    for (std::size_t pos = 0; pos < row.size(); pos += decodeAt(row, pos).bytes) {
        // Only the first byte is tested; a multi-byte or upper-case character matches no range and
        // fails as not an index.
        const char c = row[pos];
        int index = -1;
        if (c >= '0' && c <= '9') index = c - '0';
        if (c >= 'a' && c <= 'z') index = c - 'a' + 10;
        if (c == '.') continue;
        if (index < 0) fail("\"" + characterAt(row, pos) + "\" is not a base-36 index or \".\"", line);
        if (static_cast<std::size_t>(index) >= paletteSize) {
            fail("cell \"" + characterAt(row, pos) + "\" is outside the " + std::to_string(paletteSize) +
                     "-colour palette",
                 line);
        }
    }
    fail("\"?\" is not a base-36 index or \".\"", line);  // unreachable: the row held a bad cell
}

// The cell value of one row byte, without branches: "0"-"9" give 0-9, "a"-"z" give 10-35, "."
// gives kEmptyCell and every other byte kBadCell. `bad` is set to 0xFF when the value is no
// cell of a palette of `colours` entries.
inline std::uint8_t cellValue(std::uint8_t c, std::uint8_t colours, std::uint8_t& bad) {
    // Unsigned wrap turns one comparison into a range test: '/' - '0' wraps to 255, so digit < 10
    // holds only for '0' to '9'.
    const auto digit = static_cast<std::uint8_t>(c - '0');
    const auto letter = static_cast<std::uint8_t>(c - 'a');
    const std::uint8_t isDigit = digit < 10 ? 0xFF : 0;
    const std::uint8_t isLetter = letter < 26 ? 0xFF : 0;
    const std::uint8_t isDot = c == '.' ? 0xFF : 0;
    // Each mask is all ones or zero, so exactly one term survives: 'c' gives letter 2 and value
    // 12, and '.' gives 0xFF, which is kEmptyCell.
    const auto value = static_cast<std::uint8_t>((digit & isDigit) | ((letter + 10) & isLetter) | isDot |
                                                 (kBadCell & ~(isDigit | isLetter | isDot)));
    // Empty cells are never bad; kBadCell (254) is at least any palette size, so it always sets
    // `bad`.
    bad = static_cast<std::uint8_t>((value >= colours ? 0xFF : 0) & ~isDot);
    return value;
}

// Decodes one row into `out`. The common case is a row of exactly `width` ASCII bytes, decoded
// in blocks of 16 that the compiler turns into vector code; anything else is measured in
// characters to report the problem.
void decodeRow(std::string_view row, int width, std::size_t paletteSize, std::uint8_t* out, int line) {
    const auto expected = static_cast<std::size_t>(width);
    // A row of the right byte length may still hold multi-byte characters; their bytes decode to
    // kBadCell and fall through to the slow path.
    if (row.size() == expected) {
        const auto colours = static_cast<std::uint8_t>(paletteSize);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.data());
        std::uint8_t anyBad = 0;
        std::size_t i = 0;
        // Bad flags are combined over the whole block, so no branch depends on a single cell and
        // one test follows the row.
        for (; i + 16 <= expected; i += 16) {
            std::uint8_t block[16];
            std::uint8_t blockBad = 0;
            for (std::size_t k = 0; k < 16; ++k) {
                std::uint8_t bad;
                block[k] = cellValue(bytes[i + k], colours, bad);
                blockBad |= bad;
            }
            std::memcpy(out + i, block, sizeof block);
            anyBad |= blockBad;
        }
        for (; i < expected; ++i) {
            std::uint8_t bad;
            out[i] = cellValue(bytes[i], colours, bad);
            anyBad |= bad;
        }
        if (!anyBad) return;
    }
    // Only a faulty row gets here. A length mismatch is reported first, counted in UTF-16 units,
    // so "é" counts as one cell although it is two bytes.
    const std::size_t length = utf16Length(row);
    if (length != expected) {
        fail("row is " + std::to_string(length) + " cells, expected " + std::to_string(width), line);
    }
    // The length is right, so some cell must be outside the palette or not an index.
    failOnBadCell(row, paletteSize, line);
}

}  // namespace

PixPicture parsePix(std::string_view text) {
    // The UTF-16 length never exceeds the byte length, so counting is needed only when the bytes
    // pass the limit.
    if (text.size() > kMaxTextLength && utf16Length(text) > kMaxTextLength) {
        fail("picture text exceeds the supported limit", 1);
    }

    LineReader lines(text);
    const std::optional<std::string_view> magic = lines.next();
    // The first next() always returns a line, an empty one for an empty text.
    if (trim(*magic) != "PIX 1") fail("expected \"PIX 1\" on the first line", 1);

    Header header;
    while (const std::optional<std::string_view> line = lines.next()) {
        // A blank or whitespace-only line ends the header; a text that ends before one leaves the
        // header as read so far.
        if (trimLeft(*line).empty()) break;
        // The key ends at the first space only: a tab does not separate, and a line that starts
        // with a space fails.
        const std::size_t space = line->find(' ');
        if (space == std::string_view::npos || space == 0)
            fail("header line must be \"key value\"", lines.number());
        header.set(line->substr(0, space), trim(line->substr(space + 1)));
    }

    const std::vector<std::string_view> size = splitWhitespace(header.required("size"));
    if (size.size() != 2) fail("header \"size\" must be \"width height\"", 1);
    // A non-number becomes 0 and so fails the range check below.
    const std::int64_t width = parseInteger(size[0]).value_or(0);
    const std::int64_t height = parseInteger(size[1]).value_or(0);
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        fail("\"size\" must be two positive numbers no greater than 512", 1);
    }

    const std::vector<std::string_view> colours = splitWhitespace(header.required("palette"));
    if (colours.size() > static_cast<std::size_t>(kMaxColours)) fail("palette cannot exceed 36 colours", 1);
    for (const std::string_view colour : colours) {
        if (!isHexColour(colour)) fail("palette entry \"" + std::string(colour) + "\" is not #RRGGBB", 1);
    }

    const std::optional<std::int64_t> frameCount = parseInteger(header.required("frames"));
    if (!frameCount) fail("header \"frames\" must be a number", 1);
    // The frame count is checked first, so the product is at most 512 * 512 * 240 and cannot
    // overflow; the cell limit lets a 512 by 512 picture have 64 frames.
    if (*frameCount < 1 || *frameCount > kMaxFrames || width * height * *frameCount > kMaxTotalCells) {
        fail("frame count or total cell allocation exceeds the supported limit", 1);
    }

    // A missing "fps" is empty, which parseInteger rejects, so it reads as 0; a single frame
    // accepts any value.
    const std::int64_t fps = parseInteger(header.get("fps")).value_or(0);
    if (*frameCount > 1 && fps < 1) fail("an animated picture needs \"fps\" of at least 1", 1);

    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    const auto declared = static_cast<std::size_t>(*frameCount);
    std::vector<PixFrame> frames;
    frames.reserve(declared);
    int rowsRead = 0;
    while (const std::optional<std::string_view> line = lines.next()) {
        // Once every declared frame is read, only blank lines may follow.
        if (frames.size() == declared && rowsRead == 0) {
            if (!line->empty()) fail("unexpected data after the declared frames", lines.number());
            continue;
        }
        if (line->empty()) {
            // A blank line inside a frame fails, except the end piece after a final newline, which
            // the check after the loop reports instead.
            if (rowsRead > 0 && !lines.atEndPiece()) {
                fail("frame ended after " + std::to_string(rowsRead) + " of " + std::to_string(h) + " rows",
                     lines.number());
            }
            // Blank lines between frames, or before the first one, are skipped, so frames need no
            // separator.
            continue;
        }
        if (rowsRead == 0) {
            frames.push_back(PixFrame{w, h, {}});
            frames.back().cells.reserve(static_cast<std::size_t>(w) * h);  // the frame's one allocation
        }
        // Growing row by row zeroes only the row about to be decoded, while it is in cache.
        std::vector<std::uint8_t>& cells = frames.back().cells;
        cells.resize(cells.size() + static_cast<std::size_t>(w));
        decodeRow(*line, w, colours.size(), cells.data() + cells.size() - w, lines.number());
        // A frame is complete after exactly h rows, and the next non-blank line starts a new
        // frame.
        if (++rowsRead == h) rowsRead = 0;
    }
    if (rowsRead > 0) {
        fail("last frame has " + std::to_string(rowsRead) + " of " + std::to_string(h) + " rows",
             lines.number());
    }
    // Too many frames are caught inside the loop, too few here.
    if (frames.size() < declared) {
        fail("found " + std::to_string(frames.size()) + " frames, header says " + std::to_string(declared),
             lines.number());
    }

    PixPicture picture;
    // These headers are checked only after every row is decoded, so a row error is reported before
    // a missing id or title.
    picture.id = header.required("id");
    picture.title = header.required("title");
    // A category must be present, but the picture does not keep it.
    header.required("category");
    const std::optional<std::int64_t> par = parseInteger(header.required("par"));
    if (!par) fail("header \"par\" must be a number", 1);
    picture.par = *par;
    picture.fps = fps;
    picture.palette.assign(colours.begin(), colours.end());
    picture.frames = std::move(frames);
    return picture;
}

}  // namespace pixfmt

// Draws the program's icon (icon_design.h) in the format its output's name ends with:
//   make_icon OUTPUT.ico          Windows: 16, 32 and 48 pixel images
//   make_icon OUTPUT.png SIZE     a square PNG of SIZE pixels
//   make_icon OUTPUT.svg          the same grid as a scalable drawing

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "icon_design.h"

namespace {

using namespace tinterra::icon;
using Bytes = std::vector<std::uint8_t>;

// Little-endian, as the ICO directory and bitmap header fields are; only the low 16 bits of
// `value` are kept.
void put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// Low half first, so the four bytes come out least significant first.
void put32(Bytes& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Most significant byte first, the order PNG stores lengths, dimensions and checksums in.
void put32BigEndian(Bytes& out, unsigned value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

// One icon image: a 32-bit bitmap of twice the height (colour rows bottom up, then the mask).
Bytes bitmap(int size) {
    Bytes out;
    // Each mask row holds one bit per pixel, padded to a multiple of 4 bytes: 16 or 32 pixels give
    // 4 bytes, 48 pixels give 8.
    const unsigned maskRow = ((size + 31) / 32) * 4;
    // A 40-byte BITMAPINFOHEADER; the height is doubled because the colour rows and the mask are
    // stored one after the other.
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 32);
    // No compression; the next field is the image byte count, e.g. 16 * 16 * 4 + 4 * 16 = 1088 for
    // the 16-pixel image.
    put32(out, 0);
    put32(out, size * size * 4 + maskRow * size);
    // Resolution and colour-table counts, all zero.
    for (int field = 0; field < 4; ++field) put32(out, 0);
    // Bottom row first, each pixel as blue, green, red, alpha.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Colour colour = pixel(size, x, y);
            out.insert(out.end(), {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    out.insert(out.end(), maskRow * size, 0);  // all opaque
    return out;
}

Bytes ico() {
    const int sizes[] = {16, 32, 48};
    std::vector<Bytes> images;
    for (int size : sizes) images.push_back(bitmap(size));

    Bytes file;
    put16(file, 0);
    put16(file, 1);  // an icon
    put16(file, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte directory entry per image: 6 + 16
    // * 3 = 54.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t index = 0; index < images.size(); ++index) {
        // Width and height take one byte each; every size here is below 256, so none needs the
        // zero that stands for 256.
        file.push_back(static_cast<std::uint8_t>(sizes[index]));
        file.push_back(static_cast<std::uint8_t>(sizes[index]));
        // No palette colours, then a reserved byte.
        file.push_back(0);
        file.push_back(0);
        // Colour planes and bits per pixel, then the image's byte length and its offset in the
        // file.
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<unsigned>(images[index].size()));
        put32(file, offset);
        offset += static_cast<unsigned>(images[index].size());
    }
    for (const auto& bytes : images) file.insert(file.end(), bytes.begin(), bytes.end());
    return file;
}

// The CRC covers the type and the data but not the length, which is why the type and data are
// joined before checksumming.
void putChunk(Bytes& png, const char* type, const Bytes& data) {
    put32BigEndian(png, static_cast<unsigned>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32BigEndian(png, crc32(0, typed.data(), static_cast<uInt>(typed.size())));
}

Bytes png(int size) {
    Bytes rows;
    // Each scanline starts with its filter-type byte, then three bytes per pixel, top row first.
    for (int y = 0; y < size; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            const Colour colour = pixel(size, x, y);
            rows.insert(rows.end(), {colour.red, colour.green, colour.blue});
        }
    }
    // compressBound sizes the buffer for any input of this length; on success compress2 lowers
    // packedSize to the bytes used, and on failure the empty result makes main report an error.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        return {};
    packed.resize(packedSize);

    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32BigEndian(header, static_cast<unsigned>(size));
    put32BigEndian(header, static_cast<unsigned>(size));
    // Bit depth 8 and colour type 2, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});
    return file;
}

std::string hex(Colour colour) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        text += digits[part >> 4];
        text += digits[part & 0xF];
    }
    return text;
}

Bytes svg() {
    // At 512 pixels the layout is margin 32, cell (512 - 64) / 4 = 112 and gap 1 + 512 / 256 = 3.
    constexpr int size = 512;
    const Layout grid = layoutFor(size);
    std::ostringstream text;
    text << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
         << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n"
         << "  <rect width=\"" << size << "\" height=\"" << size << "\" fill=\"" << hex(background)
         << "\"/>\n";
    for (int row = 0; row < cellsPerSide; ++row) {
        for (int column = 0; column < cellsPerSide; ++column) {
            // Each cell is inset by the gap on its top and left only, matching pixel(), which
            // paints the gap as background at the start of each cell.
            text << "  <rect x=\"" << grid.margin + column * grid.cell + grid.gap << "\" y=\""
                 << grid.margin + row * grid.cell + grid.gap << "\" width=\"" << grid.cell - grid.gap
                 << "\" height=\"" << grid.cell - grid.gap << "\" fill=\"" << hex(cells[row][column])
                 << "\"/>\n";
        }
    }
    text << "</svg>\n";
    const std::string made = text.str();
    return Bytes(made.begin(), made.end());
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// A wrong argument count or output ending prints the usage and exits with 2; exit 1 means the
// image could not be made or written.
int main(int argc, char** argv) {
    const std::string output = argc >= 2 ? argv[1] : "";
    Bytes file;
    if (argc == 2 && endsWith(output, ".ico")) {
        file = ico();
    } else if (argc == 2 && endsWith(output, ".svg")) {
        file = svg();
    } else if (argc == 3 && endsWith(output, ".png") && std::stoi(argv[2]) >= 16 &&
               std::stoi(argv[2]) <= 1024) {
        // SIZE has passed the 16 to 1024 pixel check above.
        file = png(std::stoi(argv[2]));
    } else {
        std::cerr << "usage: make_icon OUTPUT.ico | OUTPUT.png SIZE | OUTPUT.svg\n";
        return 2;
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Success needs a non-empty image and a stream that has not failed; an empty image means
    // compression failed.
    return !file.empty() && out ? 0 : 1;
}

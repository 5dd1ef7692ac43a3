// Draws the program's icon, a small paint-by-numbers grid in the game's colours, and writes it as
// a Windows .ico file with 16, 32 and 48 pixel images: make_icon OUTPUT.ico

#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

struct Colour {
    std::uint8_t red, green, blue;
};

constexpr Colour background{0x14, 0x0F, 0x1C};
constexpr Colour unpainted{0x26, 0x1D, 0x34};
constexpr Colour coral{0xFF, 0x6B, 0x6B};
constexpr Colour orange{0xFF, 0xA2, 0x6B};
constexpr Colour yellow{0xFF, 0xD9, 0x3D};
constexpr Colour teal{0x4E, 0xCD, 0xC4};
constexpr Colour violet{0xB3, 0x88, 0xFF};
constexpr Colour blue{0x6E, 0xB5, 0xFF};

// Four by four cells, painted from the top left with two still to do at the bottom right.
constexpr Colour cells[4][4] = {
    {coral, orange, yellow, teal},
    {orange, yellow, teal, blue},
    {yellow, teal, blue, violet},
    {teal, blue, unpainted, unpainted},
};

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

Colour pixel(int size, int x, int y) {
    const int margin = size / 16;
    const int cell = (size - 2 * margin) / 4;
    const int gap = size >= 32 ? 1 : 0;
    const int column = (x - margin) / cell;
    const int row = (y - margin) / cell;
    if (x < margin || y < margin || column > 3 || row > 3) return background;
    if ((x - margin) % cell < gap || (y - margin) % cell < gap) return background;
    return cells[row][column];
}

// One icon image: a 32-bit bitmap of twice the height (colour rows bottom up, then the mask).
std::vector<std::uint8_t> image(int size) {
    std::vector<std::uint8_t> out;
    const unsigned maskRow = ((size + 31) / 32) * 4;
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, size * size * 4 + maskRow * size);
    for (int field = 0; field < 4; ++field) put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Colour colour = pixel(size, x, y);
            out.insert(out.end(), {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    out.insert(out.end(), maskRow * size, 0);  // all opaque
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon OUTPUT.ico\n";
        return 2;
    }
    const int sizes[] = {16, 32, 48};
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes) images.push_back(image(size));

    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);  // an icon
    put16(file, static_cast<unsigned>(images.size()));
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t index = 0; index < images.size(); ++index) {
        file.push_back(static_cast<std::uint8_t>(sizes[index]));
        file.push_back(static_cast<std::uint8_t>(sizes[index]));
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<unsigned>(images[index].size()));
        put32(file, offset);
        offset += static_cast<unsigned>(images[index].size());
    }
    for (const auto& bytes : images) file.insert(file.end(), bytes.begin(), bytes.end());

    std::ofstream output(argv[1], std::ios::binary);
    output.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return output ? 0 : 1;
}

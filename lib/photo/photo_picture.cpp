/*
 * Turns a PreparedPhoto into a pix picture and draws a picture back as an image. pictureFromPhoto
 * takes the averaged grid for the chosen size and quantises it. It then merges specks and clears
 * near-white background, and only after that orders the palette by area. The order matters: the
 * cleanups change which colours the cells use and can leave cells empty. pictureImage goes the
 * other way and draws each cell as a square of pixels.
 */
#include "photo/photo_picture.h"

#include <QColor>
#include <algorithm>
#include <numeric>

#include "photo/cell_cleanup.h"
#include "photo/colour_space.h"
#include "photo/palette_quantizer.h"
#include "photo/picture_text.h"

namespace tinterra {
namespace {

// Near-white: light and nearly grey in CIELAB. Such cells reaching the border are background.
constexpr float kNearWhiteLightness = 92;
constexpr float kNearWhiteChroma = 8;
// Background is kept when removing it would leave less than this share of the cells painted.
constexpr double kMinPaintedShare = 0.10;

// Both thresholds must hold. For example, a grey with L 95 and chroma 3 is near-white, while a
// pale yellow with chroma 20 is not.
bool isNearWhite(QRgb rgb) {
    const photo::Lab lab = photo::labFromRgb(rgb);
    return lab.l > kNearWhiteLightness && photo::chroma(lab) < kNearWhiteChroma;
}

// The uppercase "#RRGGBB" form, used both as the palette text and as the sort tie-break.
std::string hexOf(QRgb rgb) {
    return QColor(rgb).name(QColor::HexRgb).toUpper().toStdString();
}

// The palette without unused colours, largest area first (equal areas by colour), and the cells
// renumbered to match.
std::vector<std::string> orderPalette(const std::vector<QRgb>& palette, std::vector<std::uint8_t>& cells) {
    std::vector<int> counts(palette.size(), 0);
    for (const std::uint8_t cell : cells) {
        // Empty cells (cleared background) count towards no colour.
        if (cell != pixfmt::kEmptyCell) ++counts[cell];
    }
    std::vector<int> order(palette.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (counts[a] != counts[b]) return counts[a] > counts[b];
        // Equal areas are ordered by hex text, so the order does not depend on the index order the
        // quantiser produced.
        return hexOf(palette[a]) < hexOf(palette[b]);
    });
    std::vector<std::uint8_t> newIndex(palette.size(), pixfmt::kEmptyCell);
    std::vector<std::string> ordered;
    for (const int old : order) {
        // Colours left with no cells after speck merging and background clearing are dropped from
        // the palette.
        if (counts[old] == 0) continue;
        newIndex[old] = static_cast<std::uint8_t>(ordered.size());
        ordered.push_back(hexOf(palette[old]));
    }
    for (std::uint8_t& cell : cells) {
        // Empty cells stay empty; every other cell gets its colour's new rank.
        if (cell != pixfmt::kEmptyCell) cell = newIndex[cell];
    }
    return ordered;
}

// Validates the choice before any work is done; each message names the limits it checks.
void checkChoice(PhotoChoice choice) {
    if (std::find(pictureSizes.begin(), pictureSizes.end(), choice.cells) == pictureSizes.end()) {
        throw std::invalid_argument("picture size must be 32, 48 or 64 cells");
    }
    if (choice.colours < minColours || choice.colours > maxColours) {
        throw std::invalid_argument("colour count must be 4 to 16");
    }
}

}  // namespace

pixfmt::PixPicture pictureFromPhoto(const PreparedPhoto& photo, PhotoChoice choice, std::string id,
                                    std::string title) {
    checkChoice(choice);
    const QImage& averaged = photo.averaged(choice.cells);
    std::vector<QRgb> colours;
    colours.reserve(static_cast<std::size_t>(averaged.width()) * averaged.height());
    for (int row = 0; row < averaged.height(); ++row) {
        // Each scan line of the grid is one row of cells, copied in row order.
        const auto* line = reinterpret_cast<const QRgb*>(averaged.constScanLine(row));
        colours.insert(colours.end(), line, line + averaged.width());
    }

    // The cells are moved into the grid below; quantized.palette is still read afterwards.
    photo::Quantized quantized = photo::quantize(colours, choice.colours);
    photo::CellGrid grid{averaged.width(), averaged.height(), std::move(quantized.cells)};
    photo::mergeSpecks(grid);
    std::vector<bool> nearWhite;
    // One flag per palette index, matching the values held in grid.cells.
    for (const QRgb rgb : quantized.palette) nearWhite.push_back(isNearWhite(rgb));
    // Background is only cleared when at least 10% of the cells would still be painted.
    photo::clearBackground(grid, nearWhite, kMinPaintedShare);

    pixfmt::PixPicture picture;
    picture.id = std::move(id);
    picture.title = photo::pictureTitle(title);
    picture.palette = orderPalette(quantized.palette, grid.cells);
    picture.frames.push_back({grid.width, grid.height, std::move(grid.cells)});
    // Computed after the frame is added, because the par time is read from the finished picture.
    picture.par = photo::parSeconds(picture.cellCount());
    picture.fps = 0;
    return picture;
}

QImage pictureImage(const pixfmt::PixPicture& picture, int cellPixels) {
    // A cellPixels below 1 is treated as 1.
    const int scale = std::max(1, cellPixels);
    const pixfmt::PixFrame& frame = picture.frames.front();
    QImage image(frame.width * scale, frame.height * scale, QImage::Format_ARGB32);
    // Starts transparent, so cells that are not painted stay clear.
    image.fill(Qt::transparent);
    std::vector<QRgb> colours;
    for (std::size_t i = 0; i < picture.palette.size(); ++i) colours.push_back(picture.argbAt(i));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // y / scale picks the cell row. For example, with scale 4, pixel row 9 lies in cell row 2.
        const std::uint8_t* row = frame.cells.data() + static_cast<std::size_t>(y / scale) * frame.width;
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t cell = row[x / scale];
            // Any index outside the palette, the empty-cell value included, is left transparent.
            if (cell < colours.size()) line[x] = colours[cell];
        }
    }
    return image;
}

}  // namespace tinterra

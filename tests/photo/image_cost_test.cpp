/*
 * Checks imageFault, which sorts raw file bytes into a fault class (none, excess data, malformed,
 * too many scans or unknown format), and pngRawSize, the byte count a PNG's rows inflate to. Each
 * parameter case builds its bytes through a function, so an input is only made when its own test
 * runs. The support helpers supply the encoders and the crafted files.
 */
#include "photo/image_cost.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "support/hostile_images.h"
#include "support/images.h"

namespace tinterra::testing {
namespace {

// A square ARGB image whose channels vary with position, so the picture is not flat. For sides up
// to 64, the x * 4 and y * 4 channels stay within 0..255, and alpha runs from 200 to 249.
QImage tile(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgba(x * 4, y * 4, 90, 200 + x % 50));
    return image;
}

QByteArray interlacedPng() {
    // Qt writes no interlaced PNGs: a 3 x 3 grey one, its passes' rows all zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(3, header.data());
    qToBigEndian<quint32>(3, header.data() + 4);
    // These are the IHDR fields after width and height. Byte 8 is bit depth 8, byte 9 is colour
    // type 0 (grey) and byte 12 is interlace method 1; the compression and filter bytes stay zero.
    header[8] = 8;
    header[9] = 0;
    header[12] = 1;
    // The IDAT payload inflates to exactly the interlaced row size, so this file lands in neither
    // the excess case nor the short one below.
    const qint64 raw = pngRawSize(3, 3, 8, 0, true);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", zlibCompressed(QByteArray(static_cast<qsizetype>(raw), '\0'))) +
           pngChunk("IEND", {});
}

struct CostCase {
    std::string name;
    std::function<QByteArray()> bytes;
    ImageFault fault;
};

class ImageCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(ImageCost, TellsTheFaultFromTheBytes) {
    EXPECT_EQ(imageFault(GetParam().bytes()), GetParam().fault);
}

// Trailing bytes after a PNG count as excess data, while a second JPEG after the first one passes.
// WebP and GIF are judged by their opening bytes alone, and a BMP and an empty input are not a
// known format.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageCost,
    ::testing::Values(
        CostCase{"OrdinaryPng", [] { return pngOf(tile(64)); }, ImageFault::none},
        CostCase{"PalettePng", [] { return pngOf(tile(40).convertToFormat(QImage::Format_Indexed8)); },
                 ImageFault::none},
        CostCase{"InterlacedPng", interlacedPng, ImageFault::none},
        CostCase{"OrdinaryJpeg",
                 [] {
                     return ordinaryJpeg({320, 200});
                 },
                 ImageFault::none},
        CostCase{"JpegWithASecondPictureAfterItsEnd",
                 [] {
                     return ordinaryJpeg({64, 64}) + ordinaryJpeg({32, 32});
                 },
                 ImageFault::none},
        CostCase{"JpegOfProgressiveLength",
                 [] {
                     // A JPEG with exactly maxJpegScans scans is still accepted; the case with
                     // 2000 scans further down is refused.
                     return manyScanJpeg({64, 64}, maxJpegScans);
                 },
                 ImageFault::none},
        // A few bytes of padding inflate to far more than the rows.
        CostCase{"PngPaddedWithinItsCompressedSize", [] { return paddedPng(64, 64, 1'000'000); },
                 ImageFault::excessData},
        CostCase{"PngWithFarMoreDataThanItsRows", [] { return paddedPng(64, 64, 40'000'000); },
                 ImageFault::excessData},
        CostCase{"PngWithOneByteTooMany", [] { return paddedPng(8, 8, 1); }, ImageFault::excessData},
        CostCase{"PngWithBytesAfterItsEnd", [] { return paddedPng(8, 8, 0, "trailing"); },
                 ImageFault::excessData},
        CostCase{"PngCutShort", [] { return pngOf(tile(64)).chopped(40); }, ImageFault::malformed},
        CostCase{"PngWithItsRowsCutShort", [] { return paddedPng(8, 8, -20); }, ImageFault::malformed},
        CostCase{"JpegWithThousandsOfScans",
                 [] {
                     return manyScanJpeg({64, 64}, 2000);
                 },
                 ImageFault::tooManyScans},
        CostCase{"JpegCutShort",
                 [] {
                     return ordinaryJpeg({320, 200}).chopped(500);
                 },
                 ImageFault::malformed},
        CostCase{"WebpByItsSignature", [] { return QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16); },
                 ImageFault::none},
        CostCase{"GifByItsSignature", [] { return QByteArray("GIF89a\1\0\1\0"); }, ImageFault::none},
        CostCase{"BitmapIsNoPhotoFormat", [] { return encoded(tile(8), "bmp"); }, ImageFault::unknownFormat},
        CostCase{"Nothing", [] { return QByteArray(); }, ImageFault::unknownFormat}),
    [](const auto& each) { return each.param.name; });

// Zero size, a 16-bit palette and an unknown colour type all give -1. For 64 x 64 pixels, colour
// type 6 at depth 8, a row is one filter byte plus 64 x 4 bytes.
TEST(PngRawSize, CountsAFilterBytePerRowAndEachInterlacedPass) {
    EXPECT_EQ(pngRawSize(64, 64, 8, 6, false), 64 * (1 + 256));
    EXPECT_EQ(pngRawSize(3, 1, 1, 0, false), 2) << "three one-bit pixels fill one byte";
    EXPECT_EQ(pngRawSize(1, 1, 8, 6, true), 5) << "a single pixel is all in the first pass";
    // 8 x 8 grey, interlaced: passes of 1x1, 1x1, 2x1, 2x2, 4x2, 4x4, 8x4 pixels.
    EXPECT_EQ(pngRawSize(8, 8, 8, 0, true), 2 + 2 + 3 + 2 * 3 + 2 * 5 + 4 * 5 + 4 * 9);
    EXPECT_EQ(pngRawSize(0, 8, 8, 0, false), -1);
    EXPECT_EQ(pngRawSize(8, 8, 16, 3, false), -1) << "no 16-bit palettes";
    EXPECT_EQ(pngRawSize(8, 8, 8, 5, false), -1) << "no such colour type";
}

}  // namespace
}  // namespace tinterra::testing

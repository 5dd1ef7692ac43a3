/*
 * Checks the rendering of pix pictures to images: each cell becomes a square whose side is 1024
 * divided by the picture's longer side, rounded down, and empty cells stay transparent.
 * renderPicturePng is awaited through the fixture's event loop helper, and its PNG is decoded;
 * drawPicture is checked directly. Parameterised suites cover picture sizes and invalid input. The
 * invalid cases expect an ArgumentError "Invalid picture or frame" for bad frames, sizes or
 * palettes, or a FormatError "Invalid picture cells" for bad cell data. renderPrintablePicture is
 * held to the same invalid pictures.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/picture_renderer.h"
#include "picture_fixture.h"
#include "platform/errors.h"

namespace tinterra::testing {
namespace {

// Full-alpha colours in QRgb's 0xAARRGGBB layout.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Three colours and empty cells, in a width that does not divide 1024.
pixfmt::PixPicture smallPicture() {
    // Rows "01." and ".20" make a 3 × 2 picture, so 1024 / 3 rounds down to 341 and the image is
    // 1023 × 682.
    return pictureOf({"#FF0000", "#00ff00", "#0000FF"}, {"01.", ".20"});
}

// Every pixel of `image` has the colour of the cell it lies in, transparent for empty cells.
void expectCellSquares(const QImage& image, const pixfmt::PixPicture& picture, int frame, int scale) {
    const pixfmt::PixFrame& cells = picture.frames[static_cast<std::size_t>(frame)];
    ASSERT_EQ(image.width(), cells.width * scale);
    ASSERT_EQ(image.height(), cells.height * scale);
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t value =
                cells.cells[static_cast<std::size_t>((y / scale) * cells.width + x / scale)];
            const QRgb expected = value == pixfmt::kEmptyCell ? 0u : picture.argbAt(value);
            const QRgb actual = image.pixel(x, y);
            // Only the alpha of a transparent pixel matters.
            const bool same = qAlpha(expected) == 0 ? qAlpha(actual) == 0 : actual == expected;
            // Only the first five wrong pixels are reported, which keeps a badly wrong image from
            // flooding the output.
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << actual;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(RenderPicturePng, SmallPictureHasExactCellSquaresAndTransparentEmptyCells) {
    const pixfmt::PixPicture picture = smallPicture();
    const auto outcome = await(renderPicturePng(picture));
    ASSERT_TRUE(outcome->finished);
    ASSERT_TRUE(outcome->bytes) << failureOf<Error>(*outcome);
    // The bytes must begin with the PNG file signature.
    ASSERT_TRUE(outcome->bytes->startsWith("\x89PNG\r\n\x1a\n"));
    QImage decoded = QImage::fromData(*outcome->bytes, "PNG");
    ASSERT_FALSE(decoded.isNull());
    ASSERT_TRUE(decoded.hasAlphaChannel());
    // Converted, so that pixel() returns plain ARGB values comparable with the constants.
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    // 1024 / 3 = 341 pixels a cell.
    expectCellSquares(decoded, picture, 0, 341);
    EXPECT_EQ(decoded.pixel(0, 0), kRed);
    // Pixel 341 is the first pixel of the second cell ('1', green); (341, 341) lies in row 1,
    // column 1 ('2', blue); (682, 0) lies in the empty third cell.
    EXPECT_EQ(decoded.pixel(341, 0), kGreen);
    EXPECT_EQ(decoded.pixel(341, 341), kBlue);
    EXPECT_EQ(qAlpha(decoded.pixel(682, 0)), 0);
}

TEST(RenderPicturePng, DrawsTheChosenFrame) {
    pixfmt::PixPicture picture = pictureOf({"#FF0000", "#00FF00"}, {"00", "00"});
    pixfmt::PixFrame second = picture.frames.front();
    // Frame 1 is green and empty on top, red and green below; two cells across give squares of
    // 1024 / 2 = 512.
    second.cells = {1, pixfmt::kEmptyCell, 0, 1};
    picture.frames.push_back(second);
    const QImage image = drawPicture(picture, 1);
    expectCellSquares(image, picture, 1, 512);
    EXPECT_EQ(image.pixel(0, 0), kGreen);
    EXPECT_EQ(qAlpha(image.pixel(1023, 0)), 0);
}

TEST(RenderPicturePng, AllEmptyPictureIsFullyTransparent) {
    const QImage image = drawPicture(pictureOf({"#123456"}, {"...", "..."}));
    // A 3 × 2 picture gives 341-pixel squares, so 1023 × 682; every seventh pixel in both
    // directions is sampled.
    ASSERT_EQ(image.size(), QSize(1023, 682));
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
}

struct SizeCase {
    const char* name;
    int width;
    int height;
    int scale;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderPictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RenderPictureSize, ScalesCellsToAbout1024PixelsOnTheLongerSide) {
    const SizeCase& c = GetParam();
    const pixfmt::PixPicture picture = filledPicture(c.width, c.height, 3);
    const QImage image = drawPicture(picture);
    EXPECT_EQ(image.size(), QSize(c.width * c.scale, c.height * c.scale));
    // The last cell of the last row keeps its own colour up to the image's corner.
    const std::uint8_t last = picture.frames.front().cells.back();
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), picture.argbAt(last));
    EXPECT_EQ(image.pixel(image.width() - c.scale, image.height() - c.scale), picture.argbAt(last));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderPictureSize,
                         ::testing::Values(SizeCase{"Square32", 32, 32, 32},
                                           SizeCase{"Wide100x60", 100, 60, 10},
                                           SizeCase{"Largest512", 512, 512, 2},
                                           SizeCase{"Tall3x512", 3, 512, 2}, SizeCase{"OneCell", 1, 1, 1024},
                                           SizeCase{"Wide341x1", 341, 1, 3}),
                         caseName<SizeCase>);

TEST(RenderPicturePng, ScaledCellsOfALargePictureAreExact) {
    const pixfmt::PixPicture picture = filledPicture(100, 60, 7);
    expectCellSquares(drawPicture(picture), picture, 0, 10);
}

struct InvalidCase {
    const char* name;
    pixfmt::PixPicture picture;
    int frame;
    bool formatError;  // else an argument error
};

void PrintTo(const InvalidCase& c, std::ostream* out) {
    *out << c.name;
}

pixfmt::PixPicture withCells(std::vector<std::uint8_t> cells, int colours = 7) {
    // A 2 × 2 picture with 7 colours, so valid cell values run from 0 to 6 and 7 is one past the
    // palette.
    pixfmt::PixPicture picture = filledPicture(2, 2, colours);
    picture.frames.front().cells = std::move(cells);
    return picture;
}

pixfmt::PixPicture withPalette(std::vector<std::string> palette) {
    pixfmt::PixPicture picture = filledPicture(2, 2, 1);
    picture.palette = std::move(palette);
    return picture;
}

pixfmt::PixPicture withoutFrames() {
    pixfmt::PixPicture picture = filledPicture(2, 2, 1);
    picture.frames.clear();
    return picture;
}

std::vector<InvalidCase> invalidCases() {
    // Sizes above 512 or of zero, frames out of range, an empty or 37-colour palette, a malformed
    // palette entry or no frames fail as argument errors; cells of the wrong count or beyond the
    // palette fail as format errors.
    return {
        {"FrameEqualToFrameCount", filledPicture(2, 2, 2), 1, false},
        {"NegativeFrame", filledPicture(2, 2, 2), -1, false},
        {"Width513", filledPicture(513, 1, 2), 0, false},
        {"Height513", filledPicture(1, 513, 2), 0, false},
        {"ZeroWidth", filledPicture(0, 2, 2), 0, false},
        {"EmptyPalette", withPalette({}), 0, false},
        {"ThirtySevenColours", filledPicture(2, 2, 37), 0, false},
        {"PaletteEntryNotHex", withPalette({"#12345G"}), 0, false},
        {"PaletteEntryWithoutHash", withPalette({"1234567"}), 0, false},
        {"NoFrames", withoutFrames(), 0, false},
        {"CellsOneShort", withCells({0, 1, 2}), 0, true},
        {"CellsOneTooMany", withCells({0, 1, 2, 3, 4}), 0, true},
        {"CellBeyondPalette", withCells({0, 7, 1, 2}), 0, true},
        {"Cell254", withCells({0, 254, 1, 2}), 0, true},
    };
}

class RenderPictureInvalid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(RenderPictureInvalid, FailsTheResultWithTheReason) {
    const InvalidCase& c = GetParam();
    const auto outcome = await(renderPicturePng(c.picture, c.frame));
    ASSERT_TRUE(outcome->finished);
    EXPECT_FALSE(outcome->bytes);
    if (c.formatError) {
        EXPECT_EQ(failureOf<FormatError>(*outcome), "Invalid picture cells");
    } else {
        EXPECT_EQ(failureOf<ArgumentError>(*outcome), "Invalid picture or frame");
    }
}

class PrintablePageInvalid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(PrintablePageInvalid, FailsTheResultWithTheReason) {
    const InvalidCase& c = GetParam();
    // Awaited like renderPicturePng, in numbered mode, and expected to fail with the same error
    // type and message.
    const auto outcome = await(renderPrintablePicture(c.picture, PicturePrintMode::numbered, true));
    ASSERT_TRUE(outcome->finished);
    EXPECT_FALSE(outcome->bytes);
    if (c.formatError) {
        EXPECT_EQ(failureOf<FormatError>(*outcome), "Invalid picture cells");
    } else {
        EXPECT_EQ(failureOf<ArgumentError>(*outcome), "Invalid picture or frame");
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, RenderPictureInvalid, ::testing::ValuesIn(invalidCases()),
                         caseName<InvalidCase>);

// Pages always show the first frame, so only the pictures themselves can be wrong.
std::vector<InvalidCase> invalidPages() {
    std::vector<InvalidCase> cases;
    // Only the cases for frame 0 are kept, which drops the frame 1 and frame −1 cases.
    for (InvalidCase& c : invalidCases()) {
        if (c.frame == 0) cases.push_back(std::move(c));
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PrintablePageInvalid, ::testing::ValuesIn(invalidPages()),
                         caseName<InvalidCase>);

TEST(RenderPicturePng, LaterFramesAreCheckedOnTheirOwn) {
    pixfmt::PixPicture picture = filledPicture(2, 2, 2);
    pixfmt::PixFrame broken = picture.frames.front();
    // With two colours, 5 lies past the palette, but only in frame 1.
    broken.cells[3] = 5;
    picture.frames.push_back(broken);
    // Frame 0 still renders, at 512 pixels a cell, to 1024 × 1024; frame 1 alone fails.
    EXPECT_EQ(drawPicture(picture, 0).size(), QSize(1024, 1024));
    EXPECT_EQ(messageOf<FormatError>([&] { drawPicture(picture, 1); }), "Invalid picture cells");
}

}  // namespace
}  // namespace tinterra::testing

/*
 * Tests formatPix, which writes a PixPicture as PIX text, against parsePix reading that text back.
 * It also checks that pictures the format cannot hold throw std::invalid_argument instead of being
 * written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixfmt/parser.h"
#include "pixfmt/writer.h"

namespace pixfmt {
namespace {

// Builds a picture from row strings: '.' is an empty cell, 0-9 are indices 0-9 and a-z are indices
// 10-35. Every frame gets the same cells, and the id, title and par are fixed.
PixPicture picture(int width, int height, std::vector<std::string> palette, std::vector<std::string> rows,
                   int frames = 1, std::int64_t fps = 0) {
    PixPicture result;
    result.id = "my-one";
    result.title = "One picture";
    result.palette = std::move(palette);
    result.par = 70;
    result.fps = fps;
    for (int f = 0; f < frames; ++f) {
        PixFrame frame{width, height, {}};
        for (const std::string& row : rows) {
            for (const char c : row) {
                frame.cells.push_back(
                    c == '.' ? kEmptyCell : static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10));
            }
        }
        result.frames.push_back(frame);
    }
    return result;
}

TEST(FormatPix, WritesTheHeaderAndRows) {
    const PixPicture heart = picture(3, 2, {"#FF0000", "#00ff00"}, {".0.", "011"});
    // The header runs PIX 1, id, title, a category line of creations, size, palette (written as
    // given, case kept), frames and par. No fps line appears when fps is 0, and a blank line comes
    // before the rows.
    EXPECT_EQ(formatPix(heart),
              "PIX 1\nid my-one\ntitle One picture\ncategory creations\nsize 3 2\npalette #FF0000 #00ff00\n"
              "frames 1\npar 70\n\n.0.\n011\n");
}

struct RoundTripCase {
    const char* name;
    PixPicture picture;
};

void PrintTo(const RoundTripCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FormatPixRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(FormatPixRoundTrip, ParsesBackToTheSamePicture) {
    const PixPicture& original = GetParam().picture;
    const PixPicture parsed = parsePix(formatPix(original));
    EXPECT_EQ(parsed.id, original.id);
    EXPECT_EQ(parsed.title, original.title);
    EXPECT_EQ(parsed.palette, original.palette);
    EXPECT_EQ(parsed.par, original.par);
    EXPECT_EQ(parsed.fps, original.fps);
    ASSERT_EQ(parsed.frames.size(), original.frames.size());
    for (std::size_t f = 0; f < parsed.frames.size(); ++f) {
        EXPECT_EQ(parsed.frames[f].width, original.frames[f].width);
        EXPECT_EQ(parsed.frames[f].height, original.frames[f].height);
        EXPECT_EQ(parsed.frames[f].cells, original.frames[f].cells);
    }
}

// 36 colours, one per index character, so every digit of the format is used once. i x 0x070503
// stays below 0x1000000 for i up to 35 (at most 0xF5AF69), so each entry is a distinct six-digit
// colour.
PixPicture thirtySixColours() {
    std::vector<std::string> palette;
    std::string row;
    for (int i = 0; i < 36; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", i * 0x070503);
        palette.push_back(hex);
        row += "0123456789abcdefghijklmnopqrstuvwxyz"[i];
    }
    return picture(36, 1, palette, {row});
}

PixPicture withTitle(PixPicture p, std::string title) {
    p.title = std::move(title);
    return p;
}

// The cases cover empty cells, a frame with no painted cell, all 36 indices, three frames at 12
// fps, an fps on a single frame and a title outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatPixRoundTrip,
    ::testing::Values(RoundTripCase{"EmptyCells", picture(2, 2, {"#123456"}, {"..", ".0"})},
                      RoundTripCase{"AllEmpty", picture(3, 1, {"#123456"}, {"..."})},
                      RoundTripCase{"ThirtySixColours", thirtySixColours()},
                      RoundTripCase{"Animated", picture(2, 1, {"#ABCDEF", "#000000"}, {"01"}, 3, 12)},
                      RoundTripCase{"StillWithFps", picture(1, 1, {"#ABCDEF"}, {"0"}, 1, 5)},
                      RoundTripCase{"UnicodeTitle",
                                    withTitle(picture(1, 1, {"#ABCDEF"}, {"0"}), "Mein Bild 🐱 ü")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct RefusedCase {
    const char* name;
    PixPicture picture;
};

void PrintTo(const RefusedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FormatPixRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FormatPixRefuses, PicturesTheFormatCannotHold) {
    EXPECT_THROW(formatPix(GetParam().picture), std::invalid_argument);
}

// Takes the picture by value, so each case edits its own copy of kGood.
PixPicture changed(PixPicture p, const std::function<void(PixPicture&)>& change) {
    change(p);
    return p;
}

const PixPicture kGood = picture(2, 2, {"#123456", "#654321"}, {"01", "10"});

// Each case breaks one rule of kGood. The breaks are an empty id, a title with a line break or
// outer space, a five-digit colour, no palette, and index 2 with only two colours. The rest are
// one cell short, no frames, a second frame of another size, two frames at fps 0, and a width of
// 513.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatPixRefuses,
    ::testing::Values(
        RefusedCase{"EmptyId", changed(kGood, [](PixPicture& p) { p.id.clear(); })},
        RefusedCase{"TitleOnTwoLines", changed(kGood, [](PixPicture& p) { p.title = "two\nlines"; })},
        RefusedCase{"TitleWithOuterSpace", changed(kGood, [](PixPicture& p) { p.title = " padded"; })},
        RefusedCase{"BadPaletteEntry", changed(kGood, [](PixPicture& p) { p.palette[1] = "#12345"; })},
        RefusedCase{"NoPalette", changed(kGood, [](PixPicture& p) { p.palette.clear(); })},
        RefusedCase{"CellOutsidePalette", changed(kGood, [](PixPicture& p) { p.frames[0].cells[3] = 2; })},
        RefusedCase{"CellsShort", changed(kGood, [](PixPicture& p) { p.frames[0].cells.pop_back(); })},
        RefusedCase{"NoFrames", changed(kGood, [](PixPicture& p) { p.frames.clear(); })},
        RefusedCase{"FramesOfTwoSizes", changed(kGood,
                                                [](PixPicture& p) {
                                                    // fps is set so that the differing size, not a
                                                    // missing rate, is what gets refused.
                                                    p.frames.push_back({1, 1, {0}});
                                                    p.fps = 2;
                                                })},
        RefusedCase{"AnimatedWithoutFps",
                    changed(kGood, [](PixPicture& p) { p.frames.push_back(p.frames[0]); })},
        RefusedCase{"TooWide", picture(513, 1, {"#123456"}, {std::string(513, '0')})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace pixfmt

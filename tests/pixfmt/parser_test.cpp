/*
 * Checks what parsePix builds from valid text: header fields, palette strings as written, and
 * row-major frame cells with kEmptyCell for ".". ParsePixSame parses layout variants, many built
 * by replaceAll, and expectSamePicture compares each result with the default pixText picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pix_text.h"

namespace pixfmt::testing {
namespace {

using ::testing::ElementsAre;

// Short alias so expected cell lists line up with the rows, with "." written as E.
constexpr std::uint8_t E = kEmptyCell;

// The frame count is asserted first, so the loop never indexes past the shorter list.
void expectSamePicture(const PixPicture& actual, const PixPicture& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.palette, expected.palette);
    EXPECT_EQ(actual.par, expected.par);
    EXPECT_EQ(actual.fps, expected.fps);
    ASSERT_EQ(actual.frames.size(), expected.frames.size());
    for (std::size_t i = 0; i < actual.frames.size(); ++i) {
        EXPECT_EQ(actual.frames[i].width, expected.frames[i].width) << "frame " << i;
        EXPECT_EQ(actual.frames[i].height, expected.frames[i].height) << "frame " << i;
        EXPECT_EQ(actual.frames[i].cells, expected.frames[i].cells) << "frame " << i;
    }
}

// pos skips past the inserted text, so a replacement containing from is not rescanned. "a\nb" with
// "\n" to "\r\n" becomes "a\r\nb" and stops instead of growing forever.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

TEST(ParsePix, ReadsEveryField) {
    // The default header has no fps key, so fps reads as 0.
    const PixPicture picture = parsePix(pixText());
    EXPECT_EQ(picture.id, "cat");
    EXPECT_EQ(picture.title, "Cat");
    EXPECT_THAT(picture.palette, ElementsAre("#FF0000", "#00FF00"));
    EXPECT_EQ(picture.par, 30);
    EXPECT_EQ(picture.fps, 0);
    ASSERT_EQ(picture.frames.size(), 1u);
    EXPECT_EQ(picture.frames[0].width, 2);
    EXPECT_EQ(picture.frames[0].height, 2);
    EXPECT_THAT(picture.frames[0].cells, ElementsAre(0, 1, E, 1));
}

// Frames may be separated by several blank lines (three before the third frame), and cells run row
// by row.
TEST(ParsePix, ReadsFramesInOrderRowMajor) {
    const PixPicture picture = parsePix(
        pixText({{"size", "3 2"}, {"palette", "#000000 #111111 #222222"}, {"frames", "3"}, {"fps", "6"}},
                "012\n...\n\n210\n.1.\n\n\n\n222\n000\n"));
    EXPECT_EQ(picture.fps, 6);
    ASSERT_EQ(picture.frames.size(), 3u);
    for (const PixFrame& frame : picture.frames) {
        EXPECT_EQ(frame.width, 3);
        EXPECT_EQ(frame.height, 2);
    }
    EXPECT_THAT(picture.frames[0].cells, ElementsAre(0, 1, 2, E, E, E));
    EXPECT_THAT(picture.frames[1].cells, ElementsAre(2, 1, 0, E, 1, E));
    EXPECT_THAT(picture.frames[2].cells, ElementsAre(2, 2, 2, 0, 0, 0));
}

TEST(ParsePix, ReadsEveryBase36Digit) {
    std::string palette;
    // The entries repeat after 16, so the 36 entries are valid but not distinct.
    for (int i = 0; i < 36; ++i) palette += (i ? " #" : "#") + std::string(6, "0123456789abcdef"[i % 16]);
    // Digits and lowercase letters give indexes 0 to 35, and "." gives E.
    const std::string row = "0123456789abcdefghijklmnopqrstuvwxyz.";
    const PixPicture picture = parsePix(pixText({{"size", "37 1"}, {"palette", palette}}, row + "\n"));
    ASSERT_EQ(picture.palette.size(), 36u);
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 36; ++i) expected.push_back(static_cast<std::uint8_t>(i));
    expected.push_back(E);
    EXPECT_EQ(picture.frames[0].cells, expected);
}

TEST(ParsePix, AcceptsLargestSides) {
    const std::string wideRow = std::string(511, '.') + "0\n";
    const PixPicture wide = parsePix(pixText({{"size", "512 1"}}, wideRow));
    EXPECT_EQ(wide.frames[0].cells.size(), 512u);
    EXPECT_EQ(wide.frames[0].cells.back(), 0);

    std::string column;
    for (int i = 0; i < 512; ++i) column += "1\n";
    const PixPicture tall = parsePix(pixText({{"size", "1 512"}}, column));
    EXPECT_EQ(tall.frames[0].cells, std::vector<std::uint8_t>(512, 1));
}

TEST(ParsePix, KeepsPaletteAsWrittenInEitherCase) {
    // argbAt reads both spellings as the same opaque colour.
    const PixPicture picture = parsePix(pixText({{"palette", "#ff88aa #FF88AA"}}));
    EXPECT_THAT(picture.palette, ElementsAre("#ff88aa", "#FF88AA"));
    EXPECT_EQ(picture.argbAt(0), 0xFFFF88AAu);
    EXPECT_EQ(picture.argbAt(1), 0xFFFF88AAu);
}

TEST(ParsePix, KeepsTitleInsideSpacesAndUnicode) {
    // Only the outer whitespace of a value is trimmed; the inner double space and non-ASCII text
    // stay.
    const PixPicture picture = parsePix(pixText({{"title", "  Chat  très joli 🐱\t"}}));
    EXPECT_EQ(picture.title, "Chat  très joli 🐱");
}

TEST(ParsePix, LaterHeaderLineReplacesEarlier) {
    // A repeated key replaces the earlier value, so "size 2 1" overrides "size 9 9" and the
    // one-row body fits.
    const PixPicture picture = parsePix(
        "PIX 1\nid first\nsize 9 9\ntitle Cat\ncategory c\nsize 2 1\npalette #000000\nframes 1\npar 3\n"
        "id second\n\n0.\n");
    EXPECT_EQ(picture.id, "second");
    EXPECT_EQ(picture.frames[0].width, 2);
    EXPECT_EQ(picture.frames[0].height, 1);
}

// Texts that must give exactly the default picture.
struct SameCase {
    std::string name;
    std::string text;
};

void PrintTo(const SameCase& c, std::ostream* out) {
    *out << c.name;
}

std::string sameCaseName(const ::testing::TestParamInfo<SameCase>& info) {
    return info.param.name;
}

class ParsePixSame : public ::testing::TestWithParam<SameCase> {};

TEST_P(ParsePixSame, GivesTheDefaultPicture) {
    expectSamePicture(parsePix(GetParam().text), parsePix(pixText()));
}

// substr(5) removes "PIX 1", so the magic line is rewritten with surrounding whitespace. The
// "note" value shows that an unknown key's value is never read as a header. A bad or zero fps
// passes with one frame.
INSTANTIATE_TEST_SUITE_P(
    Layout, ParsePixSame,
    ::testing::Values(
        SameCase{"CrLfLineEnds", replaceAll(pixText(), "\n", "\r\n")},
        SameCase{"NoFinalNewline", pixText({}, "01\n.1")},
        SameCase{"MagicLineTrimmed", "  PIX 1 \t" + pixText().substr(5)},
        SameCase{"ByteOrderMark", "\xEF\xBB\xBF" + pixText()},
        SameCase{"TrailingWhitespaceOnEveryLine", replaceAll(pixText(), "\n", " \t \n")},
        SameCase{"HeaderValuesTrimmed", pixText({{"id", "   cat  "}, {"size", " 2 \t 2 "}})},
        SameCase{"WhitespaceLineEndsHeader", replaceAll(pixText(), "par 30\n\n", "par 30\n \t\n")},
        SameCase{"BlankLinesAroundFrames", pixText({}, "\n\n01\n.1\n\n \n\n")},
        SameCase{"UnknownKeysAndTagsIgnored",
                 pixText({{"tags", "small  cute"}, {"author", "someone"}, {"note", "size 9 9"}})},
        SameCase{"IntegersWithSignAndHex", pixText({{"size", "+2 0x2"}, {"frames", "0x1"}, {"par", "0x1E"}})},
        SameCase{"IntegerWithLeadingZeros", pixText({{"par", "030"}, {"frames", "01"}})},
        SameCase{"NonIntegerFpsOnOneFrame", pixText({{"fps", "fast"}})},
        SameCase{"FpsZeroOnOneFrame", pixText({{"fps", "0"}})},
        SameCase{"TabSeparatedPalette", pixText({{"palette", "#FF0000\t#00FF00"}})}),
    sameCaseName);

TEST(ParsePix, CrLfMultiFramePictureMatchesLf) {
    const std::string lf = pixText({{"frames", "2"}, {"fps", "3"}}, "01\n.1\n\n10\n1.\n\n");
    expectSamePicture(parsePix(replaceAll(lf, "\n", "\r\n")), parsePix(lf));
}

struct IntegerCase {
    std::string par;
    std::int64_t value;
};

TEST(ParsePix, ReadsIntegersAsDecimalOrHex) {
    // Values take an optional sign, an optional 0x prefix with hex digits in either case, and the
    // full signed 64-bit range.
    const std::vector<IntegerCase> cases = {
        {"30", 30},
        {"+30", 30},
        {"-5", -5},
        {"0x1E", 30},
        {"0x1e", 30},
        {"-0x10", -16},
        {"0", 0},
        {"0x0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.par);
        EXPECT_EQ(parsePix(pixText({{"par", c.par}})).par, c.value);
    }
}

TEST(ParsePix, ReadsFpsAsInteger) {
    EXPECT_EQ(parsePix(pixText({{"fps", "12"}})).fps, 12);
    EXPECT_EQ(parsePix(pixText({{"fps", "0xC"}})).fps, 12);
    EXPECT_EQ(parsePix(pixText({{"fps", "-2"}})).fps, -2);  // no bound on one frame
    // A non-integer fps leaves 0 when there is one frame.
    EXPECT_EQ(parsePix(pixText({{"fps", "2.5"}})).fps, 0);
    // No blank line is needed between frames: after two rows, the third row starts frame two.
    EXPECT_EQ(parsePix(pixText({{"frames", "2"}, {"fps", "1"}}, "01\n.1\n10\n1.\n")).fps, 1);
}

TEST(ParsePix, AcceptsTheLimitsExactly) {
    // 240 frames of 8 x 8: the most frames; 36 colours: the largest palette.
    std::string palette;
    for (int i = 0; i < 36; ++i) palette += (i ? " #" : "#") + std::string(6, 'a');
    std::string body;
    for (int frame = 0; frame < 240; ++frame) {
        for (int row = 0; row < 8; ++row)
            body += std::string(8, "0123456789abcdefghijklmnopqrstuvwxyz"[frame % 36]) + "\n";
    }
    const PixPicture picture =
        parsePix(pixText({{"size", "8 8"}, {"palette", palette}, {"frames", "240"}, {"fps", "24"}}, body));
    ASSERT_EQ(picture.frames.size(), 240u);
    EXPECT_EQ(picture.frames[239].cells, std::vector<std::uint8_t>(64, 239 % 36));
}

}  // namespace
}  // namespace pixfmt::testing

#include <gtest/gtest.h>

#include <string>

#include "pix_text.h"

namespace pixfmt::testing {
namespace {

struct ErrorCase {
    std::string name;
    std::string text;
    std::string message;
    // The line the parser reports, counted from 1. Header-value and missing-header errors report 1
    // here wherever the header sits.
    int line;
};

// GoogleTest calls this when printing a parameter, so failure output shows the case name instead
// of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ParsePixError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParsePixError, ReportsMessageAndLine) {
    const ErrorCase& c = GetParam();
    // If the parse succeeds, parseError returns a marker message with line -1, so both
    // expectations fail.
    const PixFormatException error = parseError(c.text);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.line(), c.line);
}

// GoogleTest needs instance names that are unique within an instantiation and made only of
// letters, digits and underscores, hence the CamelCase case names.
std::string caseName(const ::testing::TestParamInfo<ErrorCase>& info) {
    return info.param.name;
}

// Entry i is "#" plus six copies of hex digit i % 16, so colours(3) is "#000000 #111111 #222222".
// Entries repeat from i = 16, so only the count can make the list invalid.
std::string colours(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? " #" : "#") + std::string(6, "0123456789ABCDEF"[i % 16]);
    return list;
}

// Each message must match the thrown text byte for byte, inner quotes included.
const std::string kMagic = "expected \"PIX 1\" on the first line";
const std::string kHeaderLine = "header line must be \"key value\"";
const std::string kSizeRange = "\"size\" must be two positive numbers no greater than 512";
const std::string kSizeShape = "header \"size\" must be \"width height\"";
const std::string kFrameLimit = "frame count or total cell allocation exceeds the supported limit";
const std::string kFps = "an animated picture needs \"fps\" of at least 1";

INSTANTIATE_TEST_SUITE_P(MagicLine, ParsePixError,
                         ::testing::Values(ErrorCase{"EmptyText", "", kMagic, 1},
                                           ErrorCase{"Version2", "PIX 2\nid cat\n", kMagic, 1},
                                           ErrorCase{"NoMagicLine", "id cat\ntitle Cat\n\n01\n", kMagic, 1},
                                           ErrorCase{"LowerCase", "pix 1\n", kMagic, 1},
                                           ErrorCase{"TwoSpaces", "PIX  1\n", kMagic, 1},
                                           ErrorCase{"MagicOnLineTwo", "\nPIX 1\n", kMagic, 1}),
                         caseName);

// Only one space separates key from value, so "id\tcat" fails. Trailing whitespace is stripped
// first, which turns "id   \t\r" into the bare key "id".
INSTANTIATE_TEST_SUITE_P(
    HeaderLines, ParsePixError,
    ::testing::Values(ErrorCase{"StartsWithSpace", "PIX 1\nid cat\n title Cat\n", kHeaderLine, 3},
                      ErrorCase{"NoSpace", "PIX 1\nid cat\ntitle Cat\ncategory\n", kHeaderLine, 4},
                      ErrorCase{"TabIsNoSeparator", "PIX 1\nid\tcat\n", kHeaderLine, 2},
                      // Without the blank line the first row is read as a header line.
                      ErrorCase{"RowsWithoutBlankLine", "PIX 1\nid cat\nsize 2 1\n01\n", kHeaderLine, 4},
                      ErrorCase{"KeyOnlyAfterTrailingSpaceRemoved", "PIX 1\nid   \t\r\n", kHeaderLine, 2}),
    caseName);

// A value with the wrong number of fields gets the shape message. Two fields that are not both
// integers from 1 to 512 get the range message, so words, "2.0" and a twenty-digit number land
// with 0 and 513. "Size" is a different key, so "size" counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Size, ParsePixError,
    ::testing::Values(
        ErrorCase{"Missing", pixText({{"size", std::nullopt}}), "missing required header \"size\"", 1},
        ErrorCase{"WrongCaseKeyIsAnotherKey", pixText({{"size", std::nullopt}, {"Size", "2 2"}}),
                  "missing required header \"size\"", 1},
        ErrorCase{"SingleNumber", pixText({{"size", "5"}}), kSizeShape, 1},
        ErrorCase{"ThreeNumbers", pixText({{"size", "2 2 2"}}), kSizeShape, 1},
        ErrorCase{"ZeroWidth", pixText({{"size", "0 5"}}), kSizeRange, 1},
        ErrorCase{"ZeroHeight", pixText({{"size", "5 0"}}), kSizeRange, 1},
        ErrorCase{"WidthAbove512", pixText({{"size", "513 1"}}), kSizeRange, 1},
        ErrorCase{"HeightAbove512", pixText({{"size", "1 513"}}), kSizeRange, 1},
        ErrorCase{"Negative", pixText({{"size", "-2 2"}}), kSizeRange, 1},
        ErrorCase{"Words", pixText({{"size", "wide tall"}}), kSizeRange, 1},
        ErrorCase{"Fraction", pixText({{"size", "2.0 2"}}), kSizeRange, 1},
        ErrorCase{"HugeNumber", pixText({{"size", "18446744073709551618 2"}}), kSizeRange, 1}),
    caseName);

// Bad entries are quoted in the message, and only the first bad one is named ("blue", not "#xyz").
// In the 37-entry case, "red" plus 36 generated entries trips the count.
INSTANTIATE_TEST_SUITE_P(
    Palette, ParsePixError,
    ::testing::Values(
        ErrorCase{"Missing", pixText({{"palette", std::nullopt}}), "missing required header \"palette\"", 1},
        ErrorCase{"ThirtySevenColours", pixText({{"palette", colours(37)}}),
                  "palette cannot exceed 36 colours", 1},
        // The count is tested before the entries.
        ErrorCase{"ThirtySevenWithBadEntry", pixText({{"palette", "red " + colours(36)}}),
                  "palette cannot exceed 36 colours", 1},
        ErrorCase{"NoHash", pixText({{"palette", "#FF0000 00FF00"}}),
                  "palette entry \"00FF00\" is not #RRGGBB", 1},
        ErrorCase{"ShortEntry", pixText({{"palette", "#FF00"}}), "palette entry \"#FF00\" is not #RRGGBB", 1},
        ErrorCase{"LongEntry", pixText({{"palette", "#FF00000"}}),
                  "palette entry \"#FF00000\" is not #RRGGBB", 1},
        ErrorCase{"NotHex", pixText({{"palette", "#GG0000"}}), "palette entry \"#GG0000\" is not #RRGGBB", 1},
        ErrorCase{"WithAlpha", pixText({{"palette", "#FF000080"}}),
                  "palette entry \"#FF000080\" is not #RRGGBB", 1},
        ErrorCase{"FirstBadEntryNamed", pixText({{"palette", "#FF0000 blue #xyz"}}),
                  "palette entry \"blue\" is not #RRGGBB", 1},
        // Size is tested before the palette.
        ErrorCase{"AfterBadSize", pixText({{"size", "0 0"}, {"palette", "blue"}}), kSizeRange, 1}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Frames, ParsePixError,
    ::testing::Values(
        ErrorCase{"Missing", pixText({{"frames", std::nullopt}}), "missing required header \"frames\"", 1},
        ErrorCase{"Word", pixText({{"frames", "one"}}), "header \"frames\" must be a number", 1},
        ErrorCase{"Fraction", pixText({{"frames", "1.5"}}), "header \"frames\" must be a number", 1},
        ErrorCase{"Zero", pixText({{"frames", "0"}}), kFrameLimit, 1},
        ErrorCase{"Negative", pixText({{"frames", "-1"}}), kFrameLimit, 1},
        ErrorCase{"Above240", pixText({{"frames", "241"}, {"fps", "1"}}), kFrameLimit, 1},
        ErrorCase{"TotalCellsAboveLimit", pixText({{"size", "512 512"}, {"frames", "65"}, {"fps", "1"}}),
                  kFrameLimit, 1},
        // 512 x 512 x 64 is exactly the limit: the limit holds and the body is then found missing.
        ErrorCase{"TotalCellsAtLimit", pixText({{"size", "512 512"}, {"frames", "64"}, {"fps", "1"}}, ""),
                  "found 0 frames, header says 64", 11},
        ErrorCase{"PaletteBeforeFrames", pixText({{"palette", "x"}, {"frames", "0"}}),
                  "palette entry \"x\" is not #RRGGBB", 1}),
    caseName);

// A non-numeric fps counts like a missing one. Three cases keep the one-frame default body yet
// still get this message, so fps is checked before the body.
INSTANTIATE_TEST_SUITE_P(
    Fps, ParsePixError,
    ::testing::Values(
        ErrorCase{"AnimatedWithoutFps", pixText({{"frames", "2"}}, "01\n.1\n\n10\n1.\n"), kFps, 1},
        ErrorCase{"AnimatedWithFpsZero", pixText({{"frames", "2"}, {"fps", "0"}}), kFps, 1},
        ErrorCase{"AnimatedWithNegativeFps", pixText({{"frames", "2"}, {"fps", "-3"}}), kFps, 1},
        ErrorCase{"AnimatedWithWordFps", pixText({{"frames", "2"}, {"fps", "fast"}}), kFps, 1}),
    caseName);

// Each row is first measured in characters against the width, then read from the left. Every cell
// must be a digit, a lowercase letter or "." and index below the palette size. Leading whitespace
// stays as cells, so in "0\t1" the tab makes three cells and the length error wins. "z" is index
// 35, one past 35 colours.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParsePixError,
    ::testing::Values(
        ErrorCase{"TooLong", pixText({}, "012\n.1\n"), "row is 3 cells, expected 2", 10},
        ErrorCase{"TooShort", pixText({}, "01\n1\n"), "row is 1 cells, expected 2", 11},
        // Length is measured in characters, not bytes.
        ErrorCase{"LengthInCharacters", pixText({{"size", "3 2"}}, "ééé\n"),
                  "\"é\" is not a base-36 index or \".\"", 10},
        ErrorCase{"ShortInCharacters", pixText({{"size", "3 2"}}, "éé\n"), "row is 2 cells, expected 3", 10},
        ErrorCase{"LeadingSpaceIsACell", pixText({}, " 1\n.1\n"), "\" \" is not a base-36 index or \".\"",
                  10},
        ErrorCase{"CapitalLetter", pixText({}, "01\nA1\n"), "\"A\" is not a base-36 index or \".\"", 11},
        ErrorCase{"Punctuation", pixText({}, "0#\n.1\n"), "\"#\" is not a base-36 index or \".\"", 10},
        ErrorCase{"Tab", pixText({}, "0\t1\n.1\n"), "row is 3 cells, expected 2", 10},
        ErrorCase{"TabInsideRow", pixText({}, "\t1\n.1\n"), "\"\t\" is not a base-36 index or \".\"", 10},
        // The 2 x 2 picture with a 2-colour palette whose second row holds "a".
        ErrorCase{"LetterOutsidePalette", pixText({}, "01\na1\n"),
                  "cell \"a\" is outside the 2-colour palette", 11},
        ErrorCase{"DigitOutsidePalette", pixText({}, "02\n.1\n"),
                  "cell \"2\" is outside the 2-colour palette", 10},
        // Cells are read left to right: the first bad one is reported.
        ErrorCase{"FirstBadCellWinsOutside", pixText({}, "9X\n.1\n"),
                  "cell \"9\" is outside the 2-colour palette", 10},
        ErrorCase{"FirstBadCellWinsCharacter", pixText({}, "X9\n.1\n"),
                  "\"X\" is not a base-36 index or \".\"", 10},
        ErrorCase{"ZBeyond35Colours", pixText({{"palette", colours(35)}}, "0z\n.1\n"),
                  "cell \"z\" is outside the 35-colour palette", 10}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    FrameStructure, ParsePixError,
    ::testing::Values(
        ErrorCase{"BlankLineInsideFrame", pixText({}, "01\n\n.1\n"), "frame ended after 1 of 2 rows", 11},
        ErrorCase{"WhitespaceLineInsideFrame", pixText({}, "01\n \t\r\n.1\n"),
                  "frame ended after 1 of 2 rows", 11},
        ErrorCase{"BlankLineInsideSecondFrame",
                  pixText({{"size", "2 3"}, {"frames", "2"}, {"fps", "4"}}, "01\n.1\n11\n\n10\n10\n\n00\n"),
                  "frame ended after 2 of 3 rows", 17},
        ErrorCase{"DataAfterFrames", pixText({}, "01\n.1\n\n10\n"),
                  "unexpected data after the declared frames", 13},
        ErrorCase{"DataRightAfterFrame", pixText({}, "01\n.1\n10\n"),
                  "unexpected data after the declared frames", 12},
        // Anything non-blank counts, even a line that could not be a row.
        ErrorCase{"TextAfterFrames", pixText({}, "01\n.1\n\n\nthe end"),
                  "unexpected data after the declared frames", 14},
        // The empty piece after a final newline is the end of the text, and counts as its last line.
        ErrorCase{"EndsMidFrameAfterNewline", pixText({}, "01\n"), "last frame has 1 of 2 rows", 11},
        ErrorCase{"EndsMidFrameAfterCrLf", pixText({}, "01\r\n"), "last frame has 1 of 2 rows", 11},
        ErrorCase{"EndsMidFrameWithoutNewline", pixText({}, "01"), "last frame has 1 of 2 rows", 10},
        ErrorCase{"EndsMidSecondFrame", pixText({{"frames", "2"}, {"fps", "1"}}, "01\n.1\n\n11"),
                  "last frame has 1 of 2 rows", 14},
        ErrorCase{"BlankLineBeforeEnd", pixText({}, "01\n\n"), "frame ended after 1 of 2 rows", 11},
        ErrorCase{"NoBody", pixText({}, ""), "found 0 frames, header says 1", 10},
        ErrorCase{"NoBodyNoFinalNewline",
                  "PIX 1\nid cat\ntitle Cat\ncategory c\nsize 2 2\npalette #000000\n"
                  "frames 1\npar 3",
                  "found 0 frames, header says 1", 8},
        ErrorCase{"OnlyBlankLines", pixText({}, "\n\n\n"), "found 0 frames, header says 1", 13},
        ErrorCase{"FewerFrames", pixText({{"frames", "3"}, {"fps", "1"}}, "01\n.1\n\n10\n1.\n\n"),
                  "found 2 frames, header says 3", 17},
        // Rows holding a space are read as header lines when the blank line is missing.
        ErrorCase{
            "RowsWithSpacesTakenAsHeader",
            "PIX 1\nid cat\ntitle Cat\ncategory c\nsize 3 2\npalette #000000\nframes 1\npar 3\n0 0\n. .\n",
            "found 0 frames, header says 1", 11}),
    caseName);

// id, title, category and par are checked only after the body passes, in that order. Dropping "id"
// moves the body up a line, so the row errors report 10, not 11. par must be decimal or 0x hex
// with at most one sign and fit a signed 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    HeadersCheckedAfterBody, ParsePixError,
    ::testing::Values(
        ErrorCase{"MissingId", pixText({{"id", std::nullopt}}), "missing required header \"id\"", 1},
        // A bad body is reported before the missing id.
        ErrorCase{"BadRowBeforeMissingId", pixText({{"id", std::nullopt}}, "01\nA1\n"),
                  "\"A\" is not a base-36 index or \".\"", 10},
        ErrorCase{"ShortBodyBeforeMissingId", pixText({{"id", std::nullopt}}, "01\n"),
                  "last frame has 1 of 2 rows", 10},
        ErrorCase{"KeysAreCaseSensitive", pixText({{"id", std::nullopt}, {"ID", "cat"}}),
                  "missing required header \"id\"", 1},
        ErrorCase{"MissingTitle", pixText({{"title", std::nullopt}}), "missing required header \"title\"", 1},
        ErrorCase{"IdBeforeTitle", pixText({{"id", std::nullopt}, {"title", std::nullopt}}),
                  "missing required header \"id\"", 1},
        ErrorCase{"MissingCategory", pixText({{"category", std::nullopt}}),
                  "missing required header \"category\"", 1},
        ErrorCase{"TitleBeforeCategory", pixText({{"category", std::nullopt}, {"title", std::nullopt}}),
                  "missing required header \"title\"", 1},
        ErrorCase{"MissingPar", pixText({{"par", std::nullopt}}), "missing required header \"par\"", 1},
        ErrorCase{"CategoryBeforePar", pixText({{"category", std::nullopt}, {"par", std::nullopt}}),
                  "missing required header \"category\"", 1},
        ErrorCase{"ParWord", pixText({{"par", "soon"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParFraction", pixText({{"par", "1.5"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParBareHexPrefix", pixText({{"par", "0x"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParSignOnly", pixText({{"par", "-"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParSignTwice", pixText({{"par", "+-3"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParExponent", pixText({{"par", "1e3"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParTwoNumbers", pixText({{"par", "30 40"}}), "header \"par\" must be a number", 1},
        ErrorCase{"ParBeyond64Bits", pixText({{"par", "9223372036854775808"}}),
                  "header \"par\" must be a number", 1}),
    caseName);

TEST(ParsePixLimit, TextLengthIsCountedInCharacters) {
    constexpr std::size_t limit = 20 * 1024 * 1024;
    const std::string picture = pixText();
    // Trailing blank lines are allowed, so a valid picture can be padded to any length.
    std::string atLimit = picture + std::string(limit - picture.size(), '\n');
    ASSERT_EQ(atLimit.size(), limit);
    EXPECT_NO_THROW(parsePix(atLimit));

    atLimit.push_back('\n');
    const PixFormatException error = parseError(atLimit);
    EXPECT_EQ(error.message(), "picture text exceeds the supported limit");
    EXPECT_EQ(error.line(), 1);

    // U+3000 (ideographic space) is one character in three bytes: more bytes than the limit,
    // but no more characters.
    std::string wide = picture;
    // Each pad line adds four bytes but two characters. The byte size far exceeds the limit, while
    // picture.size() + 2 * padLines stays within it.
    const std::size_t padLines = (limit - picture.size()) / 2;
    wide.reserve(picture.size() + padLines * 4);
    for (std::size_t i = 0; i < padLines; ++i) wide += "\xE3\x80\x80\n";
    // Confirms the bytes really exceed the limit, so the next check shows that characters are
    // counted.
    ASSERT_GT(wide.size(), limit);
    EXPECT_NO_THROW(parsePix(wide));
}

// Text that also lacks "PIX 1" gets the length error, so length is tested first.
TEST(ParsePixLimit, TextLengthIsTestedBeforeAnythingElse) {
    const std::string text(20 * 1024 * 1024 + 1, 'x');
    const PixFormatException error = parseError(text);
    EXPECT_EQ(error.message(), "picture text exceeds the supported limit");
    EXPECT_EQ(error.line(), 1);
}

}  // namespace
}  // namespace pixfmt::testing

/*
 * Checks PixPicture's derived values and PixFormatException's text. argbAt turns a palette entry
 * into opaque ARGB, and cellCount and cellsPerColour count only the first frame's non-empty cells.
 * text() adds the line only when it is positive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pix_text.h"

namespace pixfmt::testing {
namespace {

using ::testing::ElementsAre;

TEST(PixPicture, ArgbAtReadsTheHexDigitsWithOpaqueAlpha) {
    // Each hex pair becomes one byte after a fixed FF alpha, in either digit case.
    const PixPicture picture = parsePix(pixText({{"palette", "#FF8800 #000000 #ffffff #123abc #7F00fE"}}));
    EXPECT_EQ(picture.argbAt(0), 0xFFFF8800u);
    EXPECT_EQ(picture.argbAt(1), 0xFF000000u);
    EXPECT_EQ(picture.argbAt(2), 0xFFFFFFFFu);
    EXPECT_EQ(picture.argbAt(3), 0xFF123ABCu);
    EXPECT_EQ(picture.argbAt(4), 0xFF7F00FEu);
}

TEST(PixPicture, CountsCellsOfTheFirstFrameOnly) {
    const PixPicture picture = parsePix(pixText(
        {{"size", "3 2"}, {"palette", "#000000 #111111 #222222 #333333"}, {"frames", "2"}, {"fps", "2"}},
        "0.2\n22.\n\n333\n333\n"));
    // The first frame holds 0, empty, 2, 2, 2, empty: four filled cells, one of colour 0 and three
    // of colour 2.
    EXPECT_EQ(picture.cellCount(), 4);
    // Colour 1 and 3 appear in no cell of the first frame.
    EXPECT_THAT(picture.cellsPerColour(), ElementsAre(1, 0, 3, 0));
}

TEST(PixPicture, AllEmptyFirstFrameHasNoCells) {
    const PixPicture picture = parsePix(pixText({{"frames", "2"}, {"fps", "1"}}, "..\n..\n\n01\n10\n"));
    EXPECT_EQ(picture.cellCount(), 0);
    EXPECT_THAT(picture.cellsPerColour(), ElementsAre(0, 0));
}

TEST(PixFormatException, TextNamesTheLineOnlyWhenThereIsOne) {
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {3, "PixFormatException(line 3): bad cell"},
        {1, "PixFormatException(line 1): bad cell"},
        {120000, "PixFormatException(line 120000): bad cell"},
        {0, "PixFormatException: bad cell"},
        {-1, "PixFormatException: bad cell"},
    };
    for (const Case& c : cases) {
        // A line of 0 or below drops the "(line n)" part, and what() gives only the message.
        const PixFormatException error("bad cell", c.line);
        EXPECT_EQ(error.text(), c.text);
        EXPECT_EQ(error.message(), "bad cell");
        EXPECT_EQ(error.line(), c.line);
        EXPECT_STREQ(error.what(), "bad cell");
    }
}

TEST(PixFormatException, ParserErrorsCarryTheirLine) {
    EXPECT_EQ(parseError("PIX 1\nid cat\ntitle\n").text(),
              "PixFormatException(line 3): header line must be \"key value\"");
}

}  // namespace
}  // namespace pixfmt::testing

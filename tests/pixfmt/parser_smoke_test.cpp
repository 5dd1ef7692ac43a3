/*
 * Parses a minimal 2 x 1 picture whose one filled cell has the single, opaque palette colour.
 */
#include <gtest/gtest.h>

#include "pixfmt/parser.h"

TEST(ParsePix, ReadsASmallPicture) {
    const auto picture = pixfmt::parsePix(
        "PIX 1\nid a\ntitle A\ncategory c\nsize 2 1\npalette #FF8800\nframes 1\npar 3\n\n0.\n");
    EXPECT_EQ(picture.cellCount(), 1);
    EXPECT_EQ(picture.argbAt(0), 0xFFFF8800u);
}

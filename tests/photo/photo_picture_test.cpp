/*
 * Tests pictureFromPhoto, which averages a prepared photo into a grid of cells with at most the
 * chosen number of colours, and pictureImage, which paints such a picture back into pixels. The
 * grid has the chosen cell count along the photo's long side, and the palette is ordered by area.
 * Near-white regions touching the border are left as empty cells when enough else remains. Titles
 * are cleaned for the text format and par grows with the painted cells. Many results are also sent
 * through formatPix and parsePix to show that the written text holds them.
 */
#include "photo/photo_picture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "photo_images.h"
#include "pixfmt/parser.h"
#include "pixfmt/writer.h"

namespace tinterra {
namespace {

using testing::flatPhoto;
using testing::regionSizes;
using testing::Shape;

// 640 × 480 pixels: at 64 cells one cell is 10 × 10 pixels, at 32 cells 20 × 20, so shapes on
// those lines average to their exact colours.
const QSize kPhoto{640, 480};

// Builds a PreparedPhoto on every call and uses a fixed id. A PhotoChoice is {cells along the long
// side, colours}, so the default asks for 64 cells and 8 colours.
pixfmt::PixPicture convert(const QImage& photo, PhotoChoice choice = {64, 8}, std::string title = "Photo") {
    return pictureFromPhoto(PreparedPhoto(photo), choice, "my-test", std::move(title));
}

std::vector<int> countsOf(const pixfmt::PixPicture& picture) {
    return picture.cellsPerColour();
}

// Compares field by field. It is used after a text round trip to show that formatting and then
// parsing loses nothing, empty cells included.
void expectSamePicture(const pixfmt::PixPicture& actual, const pixfmt::PixPicture& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.palette, expected.palette);
    EXPECT_EQ(actual.par, expected.par);
    EXPECT_EQ(actual.fps, expected.fps);
    ASSERT_EQ(actual.frames.size(), expected.frames.size());
    for (std::size_t i = 0; i < actual.frames.size(); ++i) {
        EXPECT_EQ(actual.frames[i].width, expected.frames[i].width);
        EXPECT_EQ(actual.frames[i].height, expected.frames[i].height);
        EXPECT_EQ(actual.frames[i].cells, expected.frames[i].cells);
    }
}

// counts holds the cells of each palette entry in the same order as palette, and grid holds the
// expected columns and rows.
struct FlatCase {
    const char* name;
    QImage photo;
    PhotoChoice choice;
    QSize grid;
    std::vector<std::string> palette;  // largest area first
    std::vector<int> counts;
};

void PrintTo(const FlatCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FlatShapes : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatShapes, KeepTheirExactColoursAndAreas) {
    const FlatCase& c = GetParam();
    const pixfmt::PixPicture picture = convert(c.photo, c.choice);
    EXPECT_EQ(picture.width(), c.grid.width());
    EXPECT_EQ(picture.height(), c.grid.height());
    EXPECT_EQ(picture.palette, c.palette);
    EXPECT_EQ(countsOf(picture), c.counts);
    // A filled coloured background leaves no cell empty, so every cell of the grid is counted.
    EXPECT_EQ(picture.cellCount(), c.grid.width() * c.grid.height());
}

// At 64 cells, a 640 px side gives 10 px cells: the 200 px square is 20 x 20 = 400 cells, and the
// 200 px stripes are 20 columns each, leaving 24 for the green. Equal areas come out in the order
// of their colour text, so purple comes before yellow and #102030 before #A0B0C0. The portrait
// case asks for 48 cells on its 640 px height, so a cell is 13.3 px; the 480 px width gives 36
// columns and the 160 px band 12 rows.
INSTANTIATE_TEST_SUITE_P(
    Photo, FlatShapes,
    ::testing::Values(
        FlatCase{"SquareOnBlue",
                 flatPhoto(kPhoto, QColor("#2050C0"), {{QRect(100, 100, 200, 200), QColor("#E03020")}}),
                 {64, 8},
                 {64, 48},
                 {"#2050C0", "#E03020"},
                 {64 * 48 - 400, 400}},
        FlatCase{"ThreeStripesEqualAreasByColour",
                 flatPhoto(kPhoto, QColor("#30A040"),
                           {{QRect(0, 0, 200, 480), QColor("#F0C020")},
                            {QRect(200, 0, 200, 480), QColor("#8020A0")}}),
                 {64, 4},
                 {64, 48},
                 {"#30A040", "#8020A0", "#F0C020"},
                 {24 * 48, 20 * 48, 20 * 48}},
        FlatCase{"ThirtyTwoCells",
                 flatPhoto(kPhoto, QColor("#102030"), {{QRect(0, 0, 640, 240), QColor("#A0B0C0")}}),
                 {32, 16},
                 {32, 24},
                 {"#102030", "#A0B0C0"},
                 {32 * 12, 32 * 12}},
        FlatCase{"PortraitPhoto",
                 flatPhoto(QSize(480, 640), QColor("#404040"), {{QRect(0, 0, 480, 160), QColor("#C06000")}}),
                 {48, 8},
                 {36, 48},
                 {"#404040", "#C06000"},
                 {36 * 36, 36 * 12}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PhotoPicture, TransparentPartsCountAsWhite) {
    QImage photo = flatPhoto(kPhoto, Qt::transparent, {{QRect(0, 0, 640, 240), QColor("#203040")}});
    // Only the dark top half is painted, 24 rows of 64 cells. The bottom-right cell lies in the
    // transparent half and is empty.
    const pixfmt::PixPicture picture = convert(photo, {64, 4});
    // The transparent half is white touching the border, so it becomes background.
    EXPECT_EQ(picture.palette, std::vector<std::string>{"#203040"});
    EXPECT_EQ(picture.cellCount(), 64 * 24);
    EXPECT_EQ(picture.frames[0].cells.back(), pixfmt::kEmptyCell);
}

TEST(PhotoPicture, AveragesInLinearLight) {
    // Black and white pixels in equal parts: the mean of their light is sRGB 188, not 128.
    QImage photo(kPhoto, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    }
    // averaged returns one pixel per cell. Each 10 x 10 cell of the checkerboard holds 50 black
    // and 50 white pixels.
    const QImage averaged = PreparedPhoto(photo).averaged(64);
    EXPECT_EQ(averaged.size(), QSize(64, 48));
    EXPECT_EQ(averaged.pixel(10, 10), qRgb(188, 188, 188));
}

TEST(PhotoPicture, CellsCoverFractionsOfPixels) {
    // 100 pixels into 32 cells: a cell spans 3.125 pixels, so the red column x = 3 lies 0.125 in
    // cell 0 and 0.875 in cell 1.
    QImage photo = flatPhoto(QSize(100, 100), Qt::black);
    for (int y = 0; y < 100; ++y) photo.setPixel(3, y, qRgb(255, 0, 0));
    const QImage averaged = PreparedPhoto(photo).averaged(32);
    ASSERT_EQ(averaged.size(), QSize(32, 32));
    // Cell 0 covers [0, 3.125): 0.125 of a red pixel out of 3.125 → 4 % of red's light.
    // Cell 1 covers [3.125, 6.25): 0.875 out of 3.125 → 28 % of red's light.
    const auto srgbOf = [](double linear) {
        return static_cast<int>(std::lround(
            255 * (linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055)));
    };
    EXPECT_EQ(qRed(averaged.pixel(0, 5)), srgbOf(0.125 / 3.125));
    EXPECT_EQ(qRed(averaged.pixel(1, 5)), srgbOf(0.875 / 3.125));
    // Cell 2 covers [6.25, 9.375), which lies past the red column, so it stays black.
    EXPECT_EQ(qRed(averaged.pixel(2, 5)), 0);
}

// cornerEmpty says whether the top-left cell is expected to be left empty as background.
struct BackgroundCase {
    const char* name;
    QImage photo;
    std::vector<std::string> palette;
    std::vector<int> counts;
    bool cornerEmpty;
};

void PrintTo(const BackgroundCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class Background : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(Background, NearWhiteTouchingTheBorderIsLeftEmpty) {
    const BackgroundCase& c = GetParam();
    const pixfmt::PixPicture picture = convert(c.photo, {64, 8});
    EXPECT_EQ(picture.palette, c.palette);
    EXPECT_EQ(countsOf(picture), c.counts);
    EXPECT_EQ(picture.frames[0].cells.front() == pixfmt::kEmptyCell, c.cornerEmpty);
    // The empty cells must survive writing and then reading the text format.
    expectSamePicture(pixfmt::parsePix(pixfmt::formatPix(picture)), picture);
}

const QRect kSquare(100, 100, 200, 200);  // 20 × 20 cells, 400 of the 3072

// Off-white #F4F2EE is removed like pure white, while pale yellow and light grey stay as colours.
// In the ring case, the 300 px square is 900 cells less the 400 of its white centre. That centre
// does not touch the border, so it stays while the outer white goes. An all-white photo keeps its
// white. A 100-cell square is too little to remove the white, where the 400-cell square is enough.
INSTANTIATE_TEST_SUITE_P(
    Photo, Background,
    ::testing::Values(
        BackgroundCase{"WhiteAroundAShape",
                       flatPhoto(kPhoto, Qt::white, {{kSquare, QColor("#1A1A1A")}}),
                       {"#1A1A1A"},
                       {400},
                       true},
        BackgroundCase{"OffWhitePaper",
                       flatPhoto(kPhoto, QColor("#F4F2EE"), {{kSquare, QColor("#1A1A1A")}}),
                       {"#1A1A1A"},
                       {400},
                       true},
        BackgroundCase{"PaleYellowIsAColour",
                       flatPhoto(kPhoto, QColor("#FFF0B0"), {{kSquare, QColor("#1A1A1A")}}),
                       {"#FFF0B0", "#1A1A1A"},
                       {3072 - 400, 400},
                       false},
        BackgroundCase{"LightGreyIsAColour",
                       flatPhoto(kPhoto, QColor("#D8D8D8"), {{kSquare, QColor("#1A1A1A")}}),
                       {"#D8D8D8", "#1A1A1A"},
                       {3072 - 400, 400},
                       false},
        BackgroundCase{"WhiteInsideARingStays",
                       flatPhoto(kPhoto, Qt::white,
                                 {{QRect(100, 100, 300, 300), QColor("#1A1A1A")},
                                  {QRect(150, 150, 200, 200), Qt::white}}),
                       {"#1A1A1A", "#FFFFFF"},
                       {900 - 400, 400},
                       true},
        BackgroundCase{"AllWhiteStaysAPicture", flatPhoto(kPhoto, Qt::white), {"#FFFFFF"}, {3072}, false},
        BackgroundCase{"TooLittleLeftKeepsTheWhite",
                       flatPhoto(kPhoto, Qt::white, {{QRect(100, 100, 100, 100), QColor("#1A1A1A")}}),
                       {"#FFFFFF", "#1A1A1A"},
                       {3072 - 100, 100},
                       false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct TitleCase {
    std::string given;
    std::string written;
};

class Title : public ::testing::TestWithParam<TitleCase> {};

// The id passes through untouched, and the cleaned title must also read back from the text
// unchanged.
TEST_P(Title, IsMadeValidForTheFormat) {
    const pixfmt::PixPicture picture = convert(flatPhoto(kPhoto, Qt::red), {32, 4}, GetParam().given);
    EXPECT_EQ(picture.title, GetParam().written);
    EXPECT_EQ(picture.id, "my-test");
    EXPECT_EQ(pixfmt::parsePix(pixfmt::formatPix(picture)).title, GetParam().written);
}

const std::string kCat = "\xF0\x9F\x90\xB1";  // one character, two UTF-16 units

// Line breaks, tabs and control characters become single spaces, and the ends are trimmed; a title
// with nothing printable left becomes My picture. The bell literal is split because a hex escape
// would swallow the b that follows it. The length limit counts UTF-16 units: 254 b's plus the
// two-unit character make 256 and stay, while 255 plus two make 257, so the character is dropped
// whole.
INSTANTIATE_TEST_SUITE_P(
    Photo, Title,
    ::testing::Values(TitleCase{"My cat", "My cat"}, TitleCase{"  Two\nlines\r\n", "Two lines"},
                      TitleCase{"tab\there\x07"
                                "bell",
                                "tab here bell"},
                      TitleCase{"", "My picture"}, TitleCase{" \t\n ", "My picture"},
                      TitleCase{"\x01\x02", "My picture"},
                      TitleCase{"Katze " + kCat + " gr\xC3\xBCn", "Katze " + kCat + " gr\xC3\xBCn"},
                      TitleCase{std::string(300, 'a'), std::string(256, 'a')},
                      // The cut would split the last character: it goes whole.
                      TitleCase{std::string(255, 'b') + kCat, std::string(255, 'b')},
                      TitleCase{std::string(254, 'b') + kCat, std::string(254, 'b') + kCat}));

// Only painted cells count, because the border white is removed. The 310 x 100 px bar is 31 x 10 =
// 310 cells.
TEST(PhotoPicture, ParLikeShippedPictures) {
    // 60 s and 1.2 s per painted cell, rounded up to ten seconds.
    const struct {
        QImage photo;
        std::int64_t par;
    } cases[] = {
        {flatPhoto(kPhoto, Qt::white, {{kSquare, Qt::black}}), 540},  // 400 cells: 540 exactly
        {flatPhoto(kPhoto, Qt::red), 3750},                           // 3072 cells: 3746.4
        {flatPhoto(kPhoto, Qt::white, {{QRect(100, 100, 310, 100), Qt::black}}), 440},  // 310 cells: 432
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.photo).par, c.par);
}

TEST(PhotoPicture, SamePhotoAndChoiceGiveTheSameText) {
    QImage photo(QSize(200, 150), QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x, (x * y) % 256, 255 - y));
    }
    for (const PhotoChoice choice : {PhotoChoice{32, 4}, PhotoChoice{48, 9}, PhotoChoice{64, 16}}) {
        // Converting a separate copy of the same pixels must write identical text, so the result
        // does not depend on the image object or on earlier conversions.
        const std::string first = pixfmt::formatPix(convert(photo, choice));
        EXPECT_EQ(pixfmt::formatPix(convert(photo.copy(), choice)), first);
    }
}

TEST(PhotoPicture, ColourCountNeverAboveChoiceAndPaletteUnique) {
    // A smooth gradient over hue and lightness has far more colours than any choice.
    QImage photo(QSize(300, 200), QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixelColor(x, y,
                                QColor::fromHsv(x * 359 / photo.width(), 200, 60 + y * 195 / photo.height()));
        }
    }
    const PreparedPhoto prepared(photo);
    // Every allowed colour count and picture size is tried. The palette has at most the chosen
    // colours and no fewer than two below that, each hex appears once and every colour is used.
    // The counts are non-increasing, and no region is under three cells.
    for (int colours = minColours; colours <= maxColours; ++colours) {
        for (const int cells : pictureSizes) {
            SCOPED_TRACE("colours " + std::to_string(colours) + ", cells " + std::to_string(cells));
            const pixfmt::PixPicture picture =
                pictureFromPhoto(prepared, {cells, colours}, "my-g", "Gradient");
            EXPECT_LE(picture.palette.size(), static_cast<std::size_t>(colours));
            EXPECT_GE(picture.palette.size(), static_cast<std::size_t>(colours) - 2);
            EXPECT_EQ(std::set<std::string>(picture.palette.begin(), picture.palette.end()).size(),
                      picture.palette.size());
            for (const int count : picture.cellsPerColour()) EXPECT_GT(count, 0);
            const std::vector<int> counts = picture.cellsPerColour();
            // With reverse iterators, is_sorted checks that the counts never grow from first to
            // last, so the largest area comes first.
            EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
            EXPECT_GE(regionSizes(picture.frames[0]).front(), 3);
            expectSamePicture(pixfmt::parsePix(pixfmt::formatPix(picture)), picture);
        }
    }
}

TEST(PhotoPicture, SpecksOfOneAndTwoCellsVanishIntoTheirSurround) {
    // One pixel per cell: a 1-cell, a 2-cell and a 3-cell red island on green.
    const QImage photo = flatPhoto(QSize(64, 64), QColor("#208020"),
                                   {{QRect(10, 10, 1, 1), QColor("#D02020")},
                                    {QRect(20, 20, 2, 1), QColor("#D02020")},
                                    {QRect(40, 40, 3, 1), QColor("#D02020")},
                                    // A yellow cell sharing three edges with blue and one with red.
                                    {QRect(50, 10, 5, 5), QColor("#2040D0")},
                                    {QRect(52, 12, 1, 1), QColor("#F0E020")},
                                    {QRect(52, 13, 1, 2), QColor("#D02020")}});
    // At 64 x 64 pixels, each pixel is one cell. The blue block is 5 x 5 = 25 cells, and the
    // palette indices follow area: green is 0, blue 1 and red 2.
    const pixfmt::PixPicture picture = convert(photo, {64, 8});
    // Yellow goes to blue (three edges against one); the 2-cell red under it then has five blue
    // edges and one green, so it goes to blue too. Only the 3-cell island keeps red.
    EXPECT_EQ(picture.palette, (std::vector<std::string>{"#208020", "#2040D0", "#D02020"}));
    EXPECT_EQ(countsOf(picture), (std::vector<int>{64 * 64 - 25 - 3, 25, 3}));
    const auto at = [&](int column, int row) { return picture.frames[0].cells[row * 64 + column]; };
    // Both small red islands now read as green and the three-cell island keeps its red. The yellow
    // cell and the red below it have become blue.
    EXPECT_EQ(at(10, 10), 0);
    EXPECT_EQ(at(21, 20), 0);
    EXPECT_EQ(at(41, 40), 2);
    EXPECT_EQ(at(52, 12), 1);
    EXPECT_EQ(at(52, 14), 1);
}

TEST(PhotoPicture, NullPhotoGivesAWhitePicture) {
    // A null image still gives a square picture of the chosen size, with one white colour in every
    // cell. As with the all-white photo, the white is kept.
    const pixfmt::PixPicture picture = convert(QImage(), {32, 8});
    EXPECT_EQ(picture.width(), 32);
    EXPECT_EQ(picture.height(), 32);
    EXPECT_EQ(picture.palette, std::vector<std::string>{"#FFFFFF"});
    EXPECT_EQ(picture.cellCount(), 32 * 32);
}

TEST(PictureImage, PaintsCellsInTheirColoursAndLeavesEmptyOnesClear) {
    pixfmt::PixPicture picture;
    picture.id = "my-p";
    picture.title = "P";
    picture.palette = {"#FF8800", "#0044cc"};
    picture.frames.push_back({3, 2, {0, 1, pixfmt::kEmptyCell, 1, 1, 0}});
    // Each cell becomes a 4 x 4 block, so 3 x 2 cells give 12 x 8 pixels. The samples are opposite
    // corners of cells. Lowercase palette text reads as the same opaque colour, and the empty cell
    // is fully transparent.
    const QImage image = pictureImage(picture, 4);
    ASSERT_EQ(image.size(), QSize(12, 8));
    const struct {
        QPoint pixel;
        QRgb colour;
    } expected[] = {{{0, 0}, 0xFFFF8800}, {{3, 3}, 0xFFFF8800},  {{4, 0}, 0xFF0044CC}, {{7, 3}, 0xFF0044CC},
                    {{8, 0}, 0x00000000}, {{11, 3}, 0x00000000}, {{0, 4}, 0xFF0044CC}, {{11, 7}, 0xFFFF8800}};
    for (const auto& e : expected) {
        EXPECT_EQ(image.pixel(e.pixel), e.colour) << e.pixel.x() << ", " << e.pixel.y();
    }
    // At scale 1, a cell is one pixel.
    EXPECT_EQ(pictureImage(picture, 1).size(), QSize(3, 2));
}

}  // namespace
}  // namespace tinterra

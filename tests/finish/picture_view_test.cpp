/*
 * Checks how a finished picture is fitted into a box, painted, animated and ticked. pictureOf
 * builds small red test pictures, and paintInto paints one onto a transparent image. Pixels
 * outside the picture therefore read as alpha 0, and cells can be probed at known coordinates.
 * Fitting, painting, grid fading, numbers, frame choice and the view's ticker are each checked on
 * their own.
 */
#include "finish/picture_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "canvas/sprites.h"
#include "platform/clock.h"

namespace tinterra::testing {
namespace {

using std::chrono::milliseconds;

// A picture of `width` × `height` cells in red, with `frames` frames (frame k's first cell in
// colour k mod 2), at `fps`.
PicturePtr pictureOf(int width, int height, int frames = 1, std::int64_t fps = 0) {
    // Every cell starts at palette index 0, which is red. Frame k's first cell is set to index k
    // mod 2, so odd frames start with blue.
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = "test";
    picture->palette = {"#FF0000", "#0000FF"};
    for (int k = 0; k < frames; ++k) {
        pixfmt::PixFrame frame{width, height,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
        frame.cells[0] = static_cast<std::uint8_t>(k % 2);
        picture->frames.push_back(std::move(frame));
    }
    picture->fps = fps;
    return picture;
}

QImage paintInto(const PicturePtr& picture, QSize box, double reveal, int frame = 0) {
    PictureRender render(picture);
    QImage image(box, QImage::Format_ARGB32);
    // The transparent fill means pixels the painter leaves alone read as qRgba(0, 0, 0, 0).
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // No sprites are passed, so no numbers are drawn.
    PicturePainter(render, frame, reveal, nullptr).paint(painter, box);
    return image;
}

TEST(PictureFitTest, FitsWholeAndCentred) {
    struct Case {
        QSizeF box;
        int columns, rows;
        double scale;
        QPointF origin;
    };
    // Scale is the smaller of box width / columns and box height / rows, and the picture is
    // centred. 20 × 10 in 300 gives min(15, 30) = 15: a 300 × 150 picture with 75 pixels above. 3
    // × 3 in 90 × 60 gives min(30, 20) = 20: 60 pixels wide with 15 on each side. Zero columns
    // give scale 0.
    const Case cases[] = {
        {{300, 300}, 20, 10, 15, {0, 75}},
        {{300, 300}, 10, 20, 15, {75, 0}},
        {{90, 60}, 3, 3, 20, {15, 0}},
        {{100, 100}, 0, 5, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const PictureFit fit = PictureFit::of(c.box, c.columns, c.rows);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.columns << "x" << c.rows;
        EXPECT_EQ(fit.origin, c.origin) << c.columns << "x" << c.rows;
    }
}

TEST(PicturePainterTest, TwentyByTenInThreeHundredSquareLeavesSeventyFiveAboveAndBelow) {
    // At scale 15 the picture fills rows 75 to 224, which is 150 pixels.
    const QImage image = paintInto(pictureOf(20, 10), {300, 300}, 1);
    EXPECT_EQ(image.pixel(150, 74), qRgba(0, 0, 0, 0));
    EXPECT_EQ(image.pixel(150, 75), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 224), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 225), qRgba(0, 0, 0, 0));
    // The first cell is exactly 15 pixels wide.
    EXPECT_EQ(image.pixel(14, 80), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 75), qRgb(255, 0, 0));
}

TEST(PicturePainterTest, EmptyCellsShowWhiteAndTheChosenFrameIsDrawn) {
    PicturePtr picture = pictureOf(2, 1, 2);
    auto edited = std::make_shared<pixfmt::PixPicture>(*picture);
    // Cell 1 is emptied in both frames, so only cell 0 tells the frames apart.
    edited->frames[0].cells[1] = pixfmt::kEmptyCell;
    edited->frames[1].cells[1] = pixfmt::kEmptyCell;
    // In a 20 × 10 box each cell is 10 pixels wide, so x = 15 lies in cell 1 and x = 5 lies in
    // cell 0.
    EXPECT_EQ(paintInto(edited, {20, 10}, 1, 0).pixel(15, 5), qRgb(255, 255, 255));
    EXPECT_EQ(paintInto(edited, {20, 10}, 1, 0).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(paintInto(edited, {20, 10}, 1, 1).pixel(5, 5), qRgb(0, 0, 255));
    // A frame past the end shows the last one.
    EXPECT_EQ(paintInto(edited, {20, 10}, 1, 7).pixel(5, 5), qRgb(0, 0, 255));
}

TEST(PicturePainterTest, GridLinesFadeWithTheReveal) {
    // A 2 × 2 picture at 50 pixels per cell: the middle line runs along x = 50.
    const PicturePtr picture = pictureOf(2, 2);
    const auto lineRed = [&](double reveal) {
        // Samples on the middle line, halfway down the first row.
        return qRed(paintInto(picture, {100, 100}, reveal).pixel(50, 25));
    };
    EXPECT_EQ(lineRed(1), 255);
    EXPECT_NEAR(lineRed(0), 255 * 0.7, 2);  // black at alpha 0.3
    EXPECT_GT(lineRed(0.5), lineRed(0));
    EXPECT_LT(lineRed(0.5), 255);
    // Inside a cell nothing is drawn over the colour.
    EXPECT_EQ(qRed(paintInto(picture, {100, 100}, 0).pixel(25, 25)), 255);
}

TEST(PicturePainterTest, NumbersShowOnlyOnCellsLargerThanSevenPixelsWithSprites) {
    const auto sprites = std::make_shared<const Sprites>(buildSprites());
    const PicturePtr picture = pictureOf(2, 2);
    PictureRender render(picture);
    // Whether the centre of the first cell is covered by its number at reveal 0.
    const auto numbered = [&](int boxSide, const Sprites* atlases) {
        QImage image(boxSide, boxSide, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PicturePainter(render, 0, 0, atlases).paint(painter, QSizeF(boxSide, boxSide));
        painter.end();
        bool changed = false;
        for (int y = 0; y < boxSide / 2; ++y)
            for (int x = 0; x < boxSide / 2; ++x)
                changed |= qGreen(image.pixel(x, y)) > 60;  // the white number over red
        return changed;
    };
    // 100 pixels for 2 cells gives 50 pixels per cell.
    EXPECT_TRUE(numbered(100, sprites.get()));
    EXPECT_FALSE(numbered(100, nullptr));
    EXPECT_FALSE(numbered(14, sprites.get()));  // 7 pixels per cell
}

TEST(PictureFrameTest, FramesFollowTheFrameRate) {
    struct Case {
        int ms;
        std::int64_t fps;
        int frames;
        int expected;
    };
    // At 4 fps each frame lasts 250 ms, and the frame shown is the number of whole periods elapsed
    // modulo the frame count. 750 ms is 3 periods, and 3 mod 3 = 0. 1000 ms is 4 periods, and 4
    // mod 3 = 1.
    const Case cases[] = {
        {0, 4, 3, 0},   {249, 4, 3, 0}, {250, 4, 3, 1},  {499, 4, 3, 1},
        {500, 4, 3, 2}, {750, 4, 3, 0}, {1000, 4, 3, 1}, {600, 0, 3, 0},  // no frame rate: the first frame
        {600, 4, 1, 0},                                                   // a still picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFrameAt(milliseconds(c.ms), c.fps, c.frames), c.expected) << c.ms << " ms";
}

TEST(PictureViewTest, OnlyAnimatedPicturesTick) {
    ManualClock clock;
    FrameSource frames(clock, FrameSource::Driver::manual);
    PictureView still(frames, pictureOf(4, 4));
    EXPECT_FALSE(still.isTicking());

    // Three frames at 4 fps, 250 ms each.
    PictureView animated(frames, pictureOf(4, 4, 3, 4));
    EXPECT_TRUE(animated.isTicking());
    std::vector<int> shown;
    for (int step = 0; step < 5; ++step) {
        // Each delivered frame shows the frame for the time reached, then the clock moves one
        // period on.
        frames.deliverFrame();
        shown.push_back(animated.frame());
        clock.advanceMs(250);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));

    // A still picture in its place stops the ticker and starts again at frame 0.
    animated.setPicture(pictureOf(4, 4));
    EXPECT_FALSE(animated.isTicking());
    EXPECT_EQ(animated.frame(), 0);
    // Two frames at 2 fps tick again.
    animated.setPicture(pictureOf(4, 4, 2, 2));
    EXPECT_TRUE(animated.isTicking());
}

}  // namespace
}  // namespace tinterra::testing

/*
 * Tests that the effects painter draws bursts, cell sparks and flying score labels into a 400 x
 * 300 image, judged only by pixels that differ from the theme background. Each test builds an
 * EffectsScene, attaches a painter to its effects controller, starts effects through that
 * controller or through the paint controller, steps the manual clock with run(), then renders once
 * with draw(). The first test shows that nothing is drawn until there is both an effect and a
 * sprite set.
 */
#include "canvas/effects_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "effects_scene.h"
#include "grid_scene.h"

namespace tinterra::test {
namespace {

// Starts from an image filled with the background, so any pixel not equal to background was put
// there by the painter.
QImage draw(EffectsPainter& painter) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(background);
    QPainter canvas(&image);
    painter.paint(canvas);
    return image;
}

// The pixels of `area` that differ from the background.
int drawnIn(const QImage& image, const QRect& area) {
    int drawn = 0;
    // QRect's bottom() and right() are inclusive, so these loops cover exactly width x height
    // pixels of the area.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) drawn += image.pixel(x, y) != background;
    return drawn;
}

TEST(EffectsPainter, DrawsNothingWithoutSpritesOrEffects) {
    EffectsScene scene({"00"}, 1);
    EffectsPainter painter(scene.effects);
    EXPECT_EQ(drawnIn(draw(painter), QRect(0, 0, 400, 300)), 0);  // no effects yet
    scene.effects.burst(QPointF(200, 150), Qt::red, 12, 200);
    EXPECT_EQ(drawnIn(draw(painter), QRect(0, 0, 400, 300)), 0);  // no sprites yet
    // The same burst appears only once sprites are set, so the painter needs both effects and
    // sprites before it draws.
    painter.setSprites(realSprites());
    EXPECT_GT(drawnIn(draw(painter), QRect(0, 0, 400, 300)), 0);
}

TEST(EffectsPainter, ABurstFliesOutFromItsPointInItsColours) {
    EffectsScene scene({"00"}, 1);
    EffectsPainter painter(scene.effects);
    painter.setSprites(realSprites());
    scene.effects.burst(QPointF(200, 150), QColor(0, 255, 0), 24, 200);
    // 0.1 s is 6 frames of 1/60 s, long enough for the particles to leave the burst point.
    scene.run(0.1);
    const QImage image = draw(painter);
    // A 120-pixel square centred on the burst at (200, 150) must hold over 50 drawn pixels, while
    // the top 60 rows, 90 pixels above the burst, stay untouched.
    EXPECT_GT(drawnIn(image, QRect(140, 90, 120, 120)), 50);
    EXPECT_EQ(drawnIn(image, QRect(0, 0, 400, 60)), 0);
    int greenish = 0;
    for (int y = 90; y < 210; ++y)
        for (int x = 140; x < 260; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel counts as green only when green beats both red and blue by more than 40, so
            // the particles are shown to keep the burst's colour.
            greenish += qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
        }
    EXPECT_GT(greenish, 10);
}

TEST(EffectsPainter, CellSparksStayInsideTheGridViewport) {
    // Cells of 72 pixels with the first cell's centre 6 pixels from the viewport's left edge:
    // its sparks reach past that edge.
    EffectsScene scene({"0000000000"}, 1, false, QSizeF(100, 60), QPointF(-30, -20), 72);
    EffectsPainter painter(scene.effects);
    painter.setSprites(realSprites());
    // The grid origin at (50, 50) places the viewport's top-left corner there in the image, so
    // anything left of x = 50 or above y = 50 is outside the grid viewport.
    scene.effects.setGridOrigin(QPointF(50, 50));
    scene.ctrl.strokeStart(0, 0);
    scene.effects.settleScore(1);  // no label: only the sparks
    // 0.03 s rounds to 2 frames (1.8 rounded up).
    scene.run(0.03);
    const QImage image = draw(painter);
    // The grid viewport's rectangle in the image: the origin plus the 100 x 60 viewport size.
    const QRect grid(QPoint(50, 50), scene.view.viewport().toSize());
    EXPECT_GT(drawnIn(image, grid), 0);
    EXPECT_EQ(drawnIn(image, QRect(0, 0, 400, 50)), 0);
    EXPECT_EQ(drawnIn(image, QRect(0, 0, 50, 300)), 0);
}

TEST(EffectsPainter, ALabelFliesInItsColourTowardsTheScore) {
    EffectsScene scene({"00"}, 1);
    EffectsPainter painter(scene.effects);
    painter.setSprites(realSprites());
    scene.effects.setScoreTarget(QPointF(300, 60));
    scene.ctrl.strokeStart(0, 0);
    scene.run(0.275);  // half way: full alpha, lifted by 26 pixels and grown by 35 %
    const FlyIn& label = scene.effects.flyIns().front();
    const QPointF start = label.start;
    // At this time the label is expected 0.875 of the way from its start to the score target, then
    // lifted 26 pixels.
    const QPointF expected = start + (QPointF(300, 60) - start) * 0.875 - QPointF(0, 26);
    const QImage image = draw(painter);
    int white = 0;
    // A 41 x 25 window around the expected point must hold more than 5 pure white pixels.
    for (int y = int(expected.y()) - 12; y <= int(expected.y()) + 12; ++y)
        for (int x = int(expected.x()) - 20; x <= int(expected.x()) + 20; ++x)
            white += image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 5);
}

}  // namespace
}  // namespace tinterra::test

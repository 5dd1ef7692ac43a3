/*
 * Checks the sprite atlases that buildSprites draws and the paths that deliver them. The glyph
 * atlas is a 384-pixel square cut into 64-pixel tiles, which glyphTile locates by index. The
 * effects atlas is a 320 by 64 strip whose tiles effectTile locates by shape. loadSprites runs a
 * builder on a given thread pool and returns a task, and spritesProvider exposes that task through
 * a StateContainer; the last two tests use it to check that failures arrive and that results are
 * cached.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "canvas/sprites_provider.h"
#include "platform/errors.h"
#include "support/run_task.h"

namespace tinterra::test {
namespace {

// Counts the pixels inside area that have any alpha at all. QRect's right() and bottom() are
// inclusive, so a rect 64 wide covers exactly 64 columns.
int inkIn(const QImage& image, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ink += qAlpha(image.pixel(x, y)) > 0;
    return ink;
}

TEST(Sprites, EveryNumberHasItsTileAndStaysInside) {
    const Sprites sprites = buildSprites();
    ASSERT_EQ(sprites.glyphs.size(), QSize(384, 384));
    // 36 tiles of 64 pixels fill the 384 square as six rows of six. Failure messages print index +
    // 1 so they name the number from 1, not the index.
    for (int index = 0; index < 36; ++index) {
        const QRect tile = glyphTile(index);
        EXPECT_GT(inkIn(sprites.glyphs, tile), 30) << index + 1;
        // A margin round each tile stays clear, so scaled tiles never bleed into each other.
        EXPECT_EQ(inkIn(sprites.glyphs, QRect(tile.left(), tile.top(), 64, 2)), 0) << index + 1;
        EXPECT_EQ(inkIn(sprites.glyphs, QRect(tile.left(), tile.top(), 2, 64)), 0) << index + 1;
    }
    // Index 13 sits in row 13 / 6 = 2 and column 13 % 6 = 1, so its tile starts at x = 64, y =
    // 128.
    EXPECT_EQ(glyphTile(13), QRect(64, 128, 64, 64));
}

TEST(Sprites, EffectTilesHoldTheirShapes) {
    const QImage atlas = buildSprites().effects;
    ASSERT_EQ(atlas.size(), QSize(320, 64));
    // Reads alpha at an offset from the tile's centre, so each probe holds wherever the tile sits
    // in the strip.
    const auto alphaAt = [&](EffectTile tile, int dx, int dy) {
        return qAlpha(atlas.pixel(effectTile(tile).center() + QPoint(dx, dy)));
    };
    EXPECT_EQ(alphaAt(EffectTile::star, 0, 0), 255);
    EXPECT_EQ(alphaAt(EffectTile::star, 0, -20), 255);  // a point of the star
    EXPECT_EQ(alphaAt(EffectTile::star, 20, -20), 0);   // between two points
    EXPECT_EQ(alphaAt(EffectTile::softDot, 0, 0), 255);
    EXPECT_LT(alphaAt(EffectTile::softDot, 0, 24), 64);
    EXPECT_EQ(alphaAt(EffectTile::confetti, 12, 20), 255);
    EXPECT_EQ(alphaAt(EffectTile::confetti, 20, 0), 0);
    EXPECT_GT(alphaAt(EffectTile::streak, 0, 0), 240);
    EXPECT_EQ(alphaAt(EffectTile::streak, 8, 0), 0);
    EXPECT_EQ(alphaAt(EffectTile::ring, 0, 0), 0);
    EXPECT_EQ(alphaAt(EffectTile::ring, 26, 0), 255);
}

TEST(Sprites, AreDrawnOnAWorkerThread) {
    QThreadPool pool;
    // Starts true so that a builder that never ran leaves the test failing. It is atomic because
    // the builder writes it from a pool thread while this thread reads it.
    std::atomic<bool> onUiThread = true;
    const QThread* ui = QThread::currentThread();
    const SpritesPtr sprites = testing::awaitValue(loadSprites(&pool, [&] {
        onUiThread = QThread::currentThread() == ui;
        return buildSprites();
    }));
    EXPECT_FALSE(onUiThread);
    ASSERT_TRUE(sprites);
    EXPECT_FALSE(sprites->glyphs.isNull());
}

TEST(Sprites, AFailedBuildReachesWhoeverWaits) {
    QThreadPool pool;
    // The builder throws inside the pool, and both checks expect that exception to come back out
    // of the awaited task with its message intact.
    const auto failing = []() -> Sprites { throw StateError("Sprites could not be drawn"); };
    EXPECT_EQ(testing::awaitError<StateError>(loadSprites(&pool, failing)), "Sprites could not be drawn");

    // Through the app's entry, as a screen waits for it.
    StateContainer container(
        {spritesProvider.overrideWith([&pool, failing](Ref&) { return loadSprites(&pool, failing); })});
    EXPECT_EQ(testing::awaitError<StateError>(container.future(spritesProvider)),
              "Sprites could not be drawn");
    // Reading the provider after its future failed shows that the container keeps the error as the
    // provider's state.
    EXPECT_TRUE(container.read(spritesProvider).hasError());
}

TEST(Sprites, TheAppEntryDrawsThemOnce) {
    StateContainer container;
    const SpritesPtr first = testing::awaitValue(container.future(spritesProvider));
    const SpritesPtr again = testing::awaitValue(container.future(spritesProvider));
    ASSERT_TRUE(first);
    // Equal pointers show that the container kept the first result instead of drawing the atlases
    // a second time.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->effects.size(), QSize(320, 64));
}

}  // namespace
}  // namespace tinterra::test

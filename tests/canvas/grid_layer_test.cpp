/*
 * Checks that the grid painter's frame-by-frame redraws end the same as one drawing made at the
 * end. One scene draws a frame after every step of play(), and in one case pans between frames.
 * The other scene gets the same moves with no frames in between. After both pass every cell
 * animation, their images must match pixel for pixel at four cell sizes, which between them cover
 * small cells, grid lines and numbers.
 */
#include <gtest/gtest.h>

#include "grid_scene.h"

namespace tinterra::test {
namespace {

std::vector<std::string> stripes() {
    std::vector<std::string> rows;
    for (int row = 0; row < 20; ++row) {
        std::string line;
        for (int column = 0; column < 40; ++column)
            line += (column / 3 + row / 4) % 5 == 4 ? '.' : char('0' + (column / 3 + row / 4) % 3);
        rows.push_back(line);
    }
    return rows;
}

// Paints, paints wrong, erases and fills, in steps; `between` runs after each step.
void play(GridScene& scene, const std::function<void()>& between) {
    scene.ctrl.strokeStart(0, 0);
    between();
    scene.ctrl.strokeMove(0.5, 0.5, 2.5, 3.5);
    between();
    scene.ctrl.select(1);
    scene.ctrl.strokeStart(1, 0);  // wrong
    scene.ctrl.strokeStart(0, 4);  // wrong
    between();
    scene.ctrl.setTool(Tool::eraser);
    // The eraser on (1, 0) takes away the wrong paint laid there two steps before.
    scene.ctrl.strokeStart(1, 0);
    between();
    scene.ctrl.setTool(Tool::bucket);
    scene.ctrl.strokeStart(4, 0);
    between();
    scene.ctrl.setTool(Tool::brush);
    scene.ctrl.select(2);
    scene.ctrl.strokeStart(7, 0);  // wrong, then right
    scene.ctrl.select(0);
    scene.ctrl.strokeStart(7, 0);
    between();
}

TEST(GridLayer, CellsChangedBetweenFramesLookAsIfAllWereDrawnAnew) {
    struct Case {
        const char* name;
        double scale;
        bool pan;
    };
    const Case cases[] = {{"small cells", 3.4, false},
                          {"lines", 7.3, false},
                          {"numbers and lines", 21.7, false},
                          {"numbers while panning", 12.2, true}};
    for (const Case& test : cases) {
        GridScene stepwise(stripes(), 3, test.scale, QPointF(3.3, 4.7));
        stepwise.painter.setSprites(realSprites());
        double panned = 0;
        play(stepwise, [&] {
            stepwise.frame();
            if (!test.pan) return;
            panned += 7.25;
            // Each step moves the gesture 7.25 pixels left of its previous point, so the view pans
            // between frames while cells change.
            stepwise.view.gestureUpdate(QPointF(100 - panned, 60), QPointF(100 - panned + 7.25, 60), 1);
        });
        // The second scene starts at the first scene's final offset, so both are drawn over the
        // same pixels. The assertion checks that its own play() did not move the view.
        GridScene atOnce(stripes(), 3, test.scale, stepwise.view.offset());
        atOnce.painter.setSprites(realSprites());
        play(atOnce, [] {});
        ASSERT_EQ(atOnce.view.offset(), stepwise.view.offset());
        // Past every cell animation, so only the cells remain.
        stepwise.advanceMs(1000);
        atOnce.advanceMs(1000);
        // The all-at-once scene's image is the reference the stepwise image is compared against.
        const QImage expected = atOnce.frame();
        const QImage shown = stepwise.frame();
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << test.name;
    }
}

}  // namespace
}  // namespace tinterra::test

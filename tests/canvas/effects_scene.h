/*
 * Builds scenes in which a paint controller, its view transform and an effects controller share
 * one manual clock and frame source, advanced by hand. seededRandom gives the effects a fixed
 * random sequence, so that particle paths repeat from run to run. The constructor wires the
 * controller, view and effects in member order and then fixes viewport, grid origin, score target
 * and sparkle. step() and run() advance the clock and deliver one frame per step.
 */
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <random>

#include "canvas/effects_controller.h"
#include "game/paint_fixture.h"
#include "game/view_transform.h"

namespace tinterra::test {

// A fixed-seed Mersenne Twister held in a shared_ptr, so every copy of the returned callable draws
// from one sequence; each call gives a uniform value in [0, 1).
inline RandomSource seededRandom(unsigned seed = 7) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

inline constexpr double frameSeconds = 1.0 / 60;

// A paint controller, its view and an effects controller on one manual clock, stepped frame by
// frame.
struct EffectsScene {
    PaintFixture game;
    // Members are initialised in declaration order: ctrl needs game, view needs ctrl and frames,
    // and effects needs all three, so this order must stay.
    FrameSource frames{game.clock, FrameSource::Driver::manual};
    PaintController& ctrl;
    ViewTransform view;
    EffectsController effects;

    EffectsScene(const std::vector<std::string>& rows, int paletteSize, bool sparkle = false,
                 QSizeF viewport = QSizeF(400, 300), std::optional<QPointF> offset = std::nullopt,
                 std::optional<double> scale = std::nullopt)
        : ctrl(game.make(pictureFromRows(rows, paletteSize))),
          view(ctrl.width(), ctrl.height(), frames),
          effects(frames, &ctrl, &view, seededRandom()) {
        view.setViewport(viewport, offset, scale);
        effects.setGridOrigin(QPointF(30, 80));
        effects.setScoreTarget(QPointF(200, 40));
        effects.setSparkle(sparkle);
    }

    double now() const { return static_cast<double>(game.clock.nowMicros()) / 1e6; }

    void step(double seconds) {
        // Microseconds are rounded to the nearest whole one, so 1/60 s advances the clock by 16667
        // before exactly one frame is delivered.
        game.clock.advanceMicros(std::llround(seconds * 1e6));
        frames.deliverFrame();
    }

    // Frames of 1/60 s for `seconds`.
    void run(double seconds) {
        // The frame count is rounded: 0.1 s gives 6 frames and 0.03 s gives 2.
        const int count = static_cast<int>(std::lround(seconds / frameSeconds));
        for (int frame = 0; frame < count; ++frame) step(frameSeconds);
    }
};

}  // namespace tinterra::test

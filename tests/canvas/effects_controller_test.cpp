/*
 * Tests EffectsController mostly through EffectsScene. The scene pairs a paint controller over a
 * picture built from text rows with a view, a manual clock and frame source, and the effects;
 * tests move time with scene.run and scene.step. The tests check score labels flying to the score
 * and merging when many are in flight, bucket-fill sparks, the sparkle rate and bounds, the timing
 * of finish fireworks, the cap on one tick's step, and the ticker stopping when idle. They also
 * cover settling the score and confetti. Two tests build the controller directly, one with a null
 * view and one with no controller either.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "canvas/grid_painter.h"
#include "effects_scene.h"
#include "game/grid_model.h"

namespace tinterra::test {
namespace {

// A one-row picture of the given length, every cell the same colour character.
std::vector<std::string> row(int length, char colour = '0') {
    return {std::string(static_cast<std::size_t>(length), colour)};
}

// Three single cells are painted 0.1 s apart, and each label must reach the score between 0.55 s
// and 0.55 s plus one frame after its paint. The shown score climbs 1, 2, 3.
TEST(EffectsController, QuickPaintsSendLabelsThatReachTheScoreAfterTheirFlight) {
    EffectsScene scene(row(4), 1);
    std::vector<std::pair<double, std::int64_t>> arrivals;
    // Records when each arrival happened and the score it showed.
    QObject::connect(&scene.effects, &EffectsController::shownScoreChanged,
                     [&](std::int64_t score) { arrivals.emplace_back(scene.now(), score); });
    std::vector<double> paintedAt;
    for (int column = 0; column < 3; ++column) {
        scene.ctrl.strokeStart(column, 0);
        paintedAt.push_back(scene.now());
        EXPECT_EQ(scene.effects.flyIns().back().points, 1);
        scene.run(0.1);
    }
    EXPECT_EQ(scene.effects.flyIns().size(), 3u);
    scene.run(1);
    ASSERT_EQ(arrivals.size(), 3u);
    for (std::size_t label = 0; label < 3; ++label) {
        const double flight = arrivals[label].first - paintedAt[label];
        EXPECT_GE(flight, 0.55 - 1e-6) << label;
        EXPECT_LE(flight, 0.55 + frameSeconds + 1e-6) << label;
        EXPECT_EQ(arrivals[label].second, static_cast<std::int64_t>(label) + 1);
    }
    // One pulse per arrival, so three after three labels.
    EXPECT_EQ(scene.effects.scorePulse(), 3);
    EXPECT_TRUE(scene.effects.flyIns().empty());
}

// Eight labels in flight with the newest 0 or 0.05 s old make the next label merge into the
// newest, which then carries 2 points. At seven in flight, or with the newest 0.1333 s old, a
// separate label is added.
TEST(EffectsController, LabelsComingFastBeyondSevenInFlightMerge) {
    struct Case {
        int inFlight;
        double newestAge;
        bool merged;
    };
    const Case cases[] = {{7, 0, false}, {8, 0, true}, {8, 0.05, true}, {8, 0.1333, false}};
    for (const Case& test : cases) {
        EffectsScene scene(row(12), 1);
        // The row has twelve cells, so every paint lands on an unpainted one.
        for (int column = 0; column < test.inFlight; ++column) scene.ctrl.strokeStart(column, 0);
        ASSERT_EQ(scene.effects.flyIns().size(), static_cast<std::size_t>(test.inFlight));
        scene.run(test.newestAge);
        scene.ctrl.strokeStart(test.inFlight, 0);
        const auto& labels = scene.effects.flyIns();
        EXPECT_EQ(labels.size(), static_cast<std::size_t>(test.inFlight + (test.merged ? 0 : 1)))
            << test.inFlight << " in flight, newest " << test.newestAge;
        EXPECT_EQ(labels.back().points, test.merged ? 2 : 1);
    }
}

// The bucket fills the 10×10 block of colour 0 and stops at the row of colour 1. It gives 48 star
// sparks in cell space, two at each of 24 positions, plus a single label worth the 100 filled
// cells.
TEST(EffectsController, ABucketFillSparksFromTwentyFourCellsAndSendsOneLabel) {
    std::vector<std::string> rows(10, std::string(10, '0'));
    rows.push_back(std::string(10, '1'));
    EffectsScene scene(rows, 2);
    scene.ctrl.setTool(Tool::bucket);
    scene.ctrl.strokeStart(3, 3);
    // Nothing was painted before: the paint order is the region in fill order.
    const std::vector<int> region(scene.ctrl.paintOrder().begin(), scene.ctrl.paintOrder().end());
    ASSERT_EQ(region.size(), 100u);

    const auto& sparks = scene.effects.particles();
    ASSERT_EQ(sparks.size(), 48u);
    for (std::size_t spark = 0; spark < sparks.size(); spark += 2) {
        EXPECT_EQ(sparks[spark].x, sparks[spark + 1].x);
        EXPECT_EQ(sparks[spark].y, sparks[spark + 1].y);
        EXPECT_EQ(sparks[spark].space, Space::cell);
        EXPECT_EQ(sparks[spark].sprite, EffectTile::star);
    }
    ASSERT_EQ(scene.effects.flyIns().size(), 1u);
    EXPECT_EQ(scene.effects.flyIns()[0].points, 100);
    // The label starts at the centre of the fill's 51st cell, region[50], shifted by (30, 80).
    EXPECT_EQ(scene.effects.flyIns()[0].start, scene.view.cellCentre(region[50]) + QPointF(30, 80));
}

TEST(EffectsController, SparkleStopsAtOnceWhenTurnedOffAndComesBackWhenTurnedOn) {
    EffectsScene scene(row(20), 1, true);
    for (int column = 0; column < 10; ++column) scene.ctrl.strokeStart(column, 0);
    scene.run(1);
    // After ten painted cells and one second, sparkle is running.
    EXPECT_GT(scene.effects.continuousSparkleCount(), 0);

    scene.effects.setSparkle(false);
    // Turning sparkle off clears the sparkles at once rather than letting them fade.
    EXPECT_EQ(scene.effects.continuousSparkleCount(), 0);
    scene.run(1);
    EXPECT_EQ(scene.effects.continuousSparkleCount(), 0);

    // Everything else lands or fades; the grid painter would have dropped the cell effects.
    scene.ctrl.dropRecentFx([](const CellFx&) { return true; });
    scene.run(2);
    EXPECT_FALSE(scene.effects.isTicking());
    scene.effects.setSparkle(true);
    // With nothing else left, turning sparkle back on restarts the stopped ticker.
    EXPECT_TRUE(scene.effects.isTicking());
    scene.run(0.5);
    EXPECT_GT(scene.effects.continuousSparkleCount(), 0);
}

// At 1 painted cell the rate is about 6.03 a second, at 100 it is 9, and at 1000 it reaches the 26
// cap. The count after 0.75 s is rate×0.75 truncated, with one fewer allowed. For example
// 6.03×0.75 = 4.52 expects 3 or 4, and 26×0.75 = 19.5 expects 18 or 19.
TEST(EffectsController, SparkleRateFollowsThePaintedCellsUpToTwentySixASecond) {
    // No sparkle lives shorter than 0.8 s, so after 0.75 s every one spawned is still there.
    struct Case {
        int painted;
        double rate;
    };
    const Case cases[] = {{1, 6.03}, {100, 9}, {1000, 26}};
    for (const Case& test : cases) {
        // The trailing '1' cell has another colour, so the fill covers exactly painted cells.
        EffectsScene scene({std::string(static_cast<std::size_t>(test.painted), '0') + "1"}, 2);
        scene.ctrl.setTool(Tool::bucket);
        scene.ctrl.strokeStart(0, 0);
        scene.run(2);  // the fill's sparks, label and fireworks are gone
        ASSERT_EQ(scene.effects.continuousSparkleCount(), 0);
        scene.effects.setSparkle(true);
        scene.run(0.75);
        const int expected = static_cast<int>(test.rate * 0.75);
        EXPECT_GE(scene.effects.continuousSparkleCount(), expected - 1) << test.painted;
        EXPECT_LE(scene.effects.continuousSparkleCount(), expected) << test.painted;
    }
}

// Over 120 frames, each sparkle from the painted cell at column 1 must keep its half-diagonal
// inside the cell's square, x from 1 to 2 and y from 0 to 1.
TEST(EffectsController, SparklesStayInsideTheirCells) {
    EffectsScene scene(row(3), 1, true);
    scene.ctrl.strokeStart(1, 0);
    for (int frame = 0; frame < 120; ++frame) {
        scene.step(frameSeconds);
        for (const Particle& p : scene.effects.particles()) {
            if (!p.sourcePaintedCell) continue;
            // size×√2/2 is half the diagonal of a square of side size.
            const double inset = p.size * std::sqrt(2.0) / 2;
            EXPECT_GE(p.x - inset, 1);
            EXPECT_LE(p.x + inset, 2);
            EXPECT_GE(p.y - inset, 0);
            EXPECT_LE(p.y + inset, 1);
        }
    }
}

// A one-cell picture, so the single paint finishes both its colour and the picture.
TEST(EffectsController, FinishingThePictureFiresSixBurstsAFifthOfASecondApart) {
    EffectsScene scene(row(1), 1);
    scene.ctrl.strokeStart(0, 0);  // the last cell: its colour and the picture are done
    const double start = scene.effects.fxTime();
    std::vector<std::pair<double, int>> flashes;  // when a burst's ring appeared, and its particles
    for (int frame = 0; frame < 90; ++frame) {
        scene.step(frameSeconds);
        int rings = 0;
        int fireworkParticles = 0;
        for (const Particle& p : scene.effects.particles()) {
            // Younger than one and a half frames means born on this tick.
            const bool born = p.age < 1.5 * frameSeconds;
            if (!born || p.space != Space::screen) continue;
            // Rings are counted by a negative twinkle, and firework particles by a gravity of 320.
            rings += p.twinkle < 0;
            fireworkParticles += p.gravity == 320;
            EXPECT_GE(p.x, 30);
            EXPECT_LE(p.x, 430);
        }
        if (rings > 0) {
            // Each ring comes with 36 firework particles.
            EXPECT_EQ(fireworkParticles, 36 * rings);
            for (int ring = 0; ring < rings; ++ring)
                flashes.emplace_back(scene.effects.fxTime() - start, fireworkParticles / rings);
        }
    }
    // Two bursts for the finished colour (0 and 0.18 s), six for the picture (0, 0.18, .. 0.9 s).
    const std::vector<double> due{0, 0, 0.18, 0.18, 0.36, 0.54, 0.72, 0.9};
    // Eight rings in all, each due at its listed time.
    ASSERT_EQ(flashes.size(), due.size());
    for (std::size_t burst = 0; burst < due.size(); ++burst) {
        EXPECT_GE(flashes[burst].first, due[burst] - 1e-6) << burst;
        // A burst may appear up to one frame late, since bursts are only seen on frame ticks.
        EXPECT_LE(flashes[burst].first, due[burst] + frameSeconds + 1e-6) << burst;
    }
}

// With a null view, painting makes no labels, and no fireworks appear.
TEST(EffectsController, WithoutAViewThereAreNoLabelsAndNoFireworks) {
    PaintFixture game;
    FrameSource frames(game.clock, FrameSource::Driver::manual);
    PaintController& ctrl = game.make(pictureFromRows(row(1), 1));
    EffectsController effects(frames, &ctrl, nullptr, seededRandom());
    ctrl.strokeStart(0, 0);
    EXPECT_TRUE(effects.flyIns().empty());
    // Four sparks, from the one painted cell.
    EXPECT_EQ(effects.particles().size(), 4u);  // the sparks only
    for (int frame = 0; frame < 30; ++frame) {
        game.clock.advanceMs(16);
        frames.deliverFrame();
    }
    // After 30 frames of 16 ms, every particle is still in cell space.
    for (const Particle& p : effects.particles()) EXPECT_EQ(p.space, Space::cell);
}

// The first tick after a start advances exactly one frame, whatever the pause. Later ticks advance
// by the pause, capped at 0.05 s, so a 0.5 s or 0.051 s pause moves 0.05.
TEST(EffectsController, ATickMovesAtMostFiftyMillisecondsAndOneFrameAfterAStart) {
    EffectsScene scene(row(2), 1);
    struct Case {
        const char* name;
        double pause;
        double step;
    };
    const Case cases[] = {{"first tick after the start", 0.3, frameSeconds},
                          {"an ordinary frame", 0.02, 0.02},
                          {"after a long pause", 0.5, 0.05},
                          {"a pause just over the cap", 0.051, 0.05}};
    // The burst gives the particles whose age the cases track alongside fxTime.
    scene.effects.burst(QPointF(100, 100), Qt::red, 10, 200);
    for (const Case& test : cases) {
        const double before = scene.effects.fxTime();
        const double ageBefore = scene.effects.particles().front().age;
        scene.step(test.pause);
        EXPECT_NEAR(scene.effects.fxTime() - before, test.step, 1e-9) << test.name;
        EXPECT_NEAR(scene.effects.particles().front().age - ageBefore, test.step, 1e-9) << test.name;
    }
}

TEST(EffectsController, TheTickerStopsWhenNothingMoves) {
    // The grid painter drops the cell effects as it draws them, which ends the repaint pulse.
    EffectsScene scene(row(3), 1);
    GridModel model(scene.ctrl.picture(), scene.ctrl);
    GridPainter grid(scene.ctrl, scene.view, model, &scene.effects);
    int pulses = 0;
    // Each repaint request paints into a scratch 400×300 image, as a screen paint would.
    QObject::connect(&grid, &GridPainter::repaintNeeded, [&] {
        ++pulses;
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        grid.paint(painter, QSizeF(400, 300));
    });
    scene.ctrl.strokeStart(0, 0);
    EXPECT_TRUE(scene.effects.isTicking());
    // At 0.3 s the effects still have work; by 0.8 s they have none, recent effects are consumed
    // and ticking has stopped.
    scene.run(0.3);
    EXPECT_TRUE(scene.effects.hasWork());
    scene.run(0.5);
    EXPECT_FALSE(scene.effects.hasWork());
    EXPECT_TRUE(scene.ctrl.recentFx().empty());
    EXPECT_FALSE(scene.effects.isTicking());
    const int pulsed = pulses;
    // Once stopped, no further repaint requests arrive.
    scene.run(0.5);
    EXPECT_EQ(pulses, pulsed);

    // Sparkle over painted cells keeps it running; a restart begins with one frame's step.
    scene.effects.setSparkle(true);
    const double stopped = scene.effects.fxTime();
    scene.game.clock.advanceMs(5000);
    scene.frames.deliverFrame();
    // Even after a five-second clock gap, the restart's first tick advances fxTime by only one
    // frame.
    EXPECT_NEAR(scene.effects.fxTime() - stopped, frameSeconds, 1e-9);
    scene.run(3);
    EXPECT_TRUE(scene.effects.isTicking());
}

// settleScore drops the labels in flight, sets the shown score to 120 and pulses once. The dropped
// labels never arrive, so running on leaves the score at 120.
TEST(EffectsController, SettlingTheScoreDropsTheLabels) {
    EffectsScene scene(row(4), 1);
    scene.ctrl.strokeStart(0, 0);
    scene.ctrl.strokeStart(1, 0);
    scene.effects.settleScore(120);
    EXPECT_TRUE(scene.effects.flyIns().empty());
    EXPECT_EQ(scene.effects.shownScore(), 120);
    EXPECT_EQ(scene.effects.scorePulse(), 1);
    scene.run(1);
    EXPECT_EQ(scene.effects.shownScore(), 120);
}

// confetti(800) makes 110 confetti particles. They start above y = -20, across x from 0 to under
// 800, all falling, and they start the ticker.
TEST(EffectsController, ConfettiFallsFromAboveTheScreen) {
    PaintFixture game;
    FrameSource frames(game.clock, FrameSource::Driver::manual);
    EffectsController effects(frames, nullptr, nullptr, seededRandom());
    effects.confetti(800);
    ASSERT_EQ(effects.particles().size(), 110u);
    for (const Particle& p : effects.particles()) {
        EXPECT_LT(p.y, -20 + 1e-9);
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 800);
        EXPECT_GT(p.vy, 0);
        EXPECT_EQ(p.sprite, EffectTile::confetti);
    }
    EXPECT_TRUE(effects.isTicking());
}

}  // namespace
}  // namespace tinterra::test

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/effects_style.h"
#include "canvas/particle.h"
#include "game/paint_event.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class PaintController;
class ViewTransform;

// Uniform random numbers in [0, 1).
using RandomSource = std::function<double()>;
RandomSource defaultRandomSource();

// Animates what flies over the game: sparks from painted cells, score labels flying to the score,
// fireworks, bursts, confetti and a gentle sparkle over the painted cells. It reacts to the paint
// controller's events, runs its ticker only while something moves, keeps the score shown on
// screen (which lags until the labels arrive) and pulses the grid's repaints while cell
// animations run. Listeners of `changed` repaint after every tick.
class EffectsController : public QObject {
    Q_OBJECT

public:
    // With a controller (and its view) it installs itself as the controller's event listener.
    EffectsController(FrameSource& frames, PaintController* controller = nullptr,
                      ViewTransform* view = nullptr, RandomSource random = defaultRandomSource(),
                      EffectsStyle style = {});
    ~EffectsController() override;

    // `count` particles flying out from a global point, and a ring flashing there.
    void burst(QPointF position, const QColor& colour, int count, double speed, double gravity = 0,
               double life = 0.7);
    // Confetti falling from above the top edge of a screen `width` pixels wide.
    void confetti(double width);
    // Drops the flying labels and shows the final score at once.
    void settleScore(std::int64_t finalScore);

    void setSparkle(bool on);
    bool sparkle() const { return sparkleOn; }
    void ensureTicking();
    bool hasWork() const { return !particleList.empty() || !flyInList.empty(); }
    int continuousSparkleCount() const;
    bool isTicking() const { return ticker.isActive(); }
    void dispose();

    // Set by the paint screen after layout: the grid viewport's top-left corner and the centre of
    // the score display, in global logical pixels.
    void setGridOrigin(QPointF origin) { gridOriginAt = origin; }
    void setScoreTarget(QPointF target) { scoreTargetAt = target; }
    QPointF gridOrigin() const { return gridOriginAt; }
    QPointF scoreTarget() const { return scoreTargetAt; }

    std::int64_t shownScore() const { return shown; }
    void setShownScore(std::int64_t score);
    int scorePulse() const { return pulses; }

    const std::vector<Particle>& particles() const { return particleList; }
    const std::vector<FlyIn>& flyIns() const { return flyInList; }
    double fxTime() const { return seconds; }
    const PaintController* controller() const { return ctrl; }
    const ViewTransform* view() const { return viewTransform; }
    const EffectsStyle& style() const { return look; }

    // Whether a continuous sparkle is still drawn: sparkle is on and its cell is still painted.
    bool sparkleShown(const Particle& particle) const;

signals:
    void changed();
    void shownScoreChanged(std::int64_t score);
    void scorePulsed(int pulse);
    // The grid must repaint: cell animations or the finder are running.
    void gridRepaint();

private:
    struct Scheduled {
        double at;  // fxTime seconds
        std::function<void()> action;
    };

    void onEvent(const PaintEvent& event);
    void cellSparks(int cell, const QColor& colour, int count, bool dull = false);
    void flyIn(int cell, int points);
    void fireworks(int count, double spread = 0.8);
    void spawn(Particle particle);
    void spawnSparkle(double dt);
    void tick(std::chrono::microseconds elapsed);
    void runDueActions();
    void moveParticles(double dt);
    void landLabels(double dt);
    bool sparkleCanRun() const;
    bool gridAnimating() const;
    QColor paletteColour(int index) const;
    double rand() { return random(); }

    PaintController* ctrl;
    QPointer<PaintController> listenedTo;
    ViewTransform* viewTransform;
    RandomSource random;
    EffectsStyle look;
    FrameTicker ticker;
    std::vector<Particle> particleList;
    std::vector<FlyIn> flyInList;
    std::vector<Scheduled> scheduled;
    double seconds = 0;
    double lastElapsed = 0;
    bool restarted = false;
    QPointF gridOriginAt{0, 0};
    QPointF scoreTargetAt{200, 40};
    std::int64_t shown = 0;
    int pulses = 0;
    bool sparkleOn = true;
    double sparkleBudget = 0;
};

}  // namespace tinterra

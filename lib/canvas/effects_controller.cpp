/*
 * Runs the game's particle effects and flying score labels on a frame ticker. Paint events from
 * the controller spawn cell sparks, point labels and scheduled firework bursts, and sparkle over
 * painted cells spawns continuously while enabled. Each tick advances a clamped time step, runs
 * due scheduled actions, spawns sparkle, moves and culls particles, and lands labels into the
 * shown score. It then emits repaint signals and stops the ticker once nothing is left to animate.
 * ensureTicking restarts the ticker after new work arrives, and dispose detaches both the ticker
 * and the controller callback.
 */
#include "canvas/effects_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "game/paint_controller.h"
#include "game/view_transform.h"

namespace tinterra {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double maxStep = 0.05;        // seconds: a long pause moves particles no further
constexpr double firstStep = 1.0 / 60;  // the first tick after a (re)start
constexpr double labelFlight = 0.55;    // seconds from the cell to the score
// Labels merge only when more than this many are in flight.
constexpr std::size_t labelsBeforeMerge = 7;
constexpr double mergeWindow = 0.12;  // seconds
// A bucket fill sparks at most this many of its cells.
constexpr int bucketSparkCells = 24;
constexpr int maxSparkles = 70;
// Caps the accumulated sparkle budget, so a long step cannot release more than two sparkles at
// once.
constexpr double maxSparkleBudget = 2;
constexpr int fireworkParticles = 36;
constexpr double fireworkGap = 0.18;  // seconds between the bursts of a firework show

QColor towardsWhite(const QColor& colour, double amount) {
    const auto channel = [amount](int value) {
        return static_cast<int>(std::lround(value + (255 - value) * amount));
    };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()), colour.alpha());
}

}  // namespace

RandomSource defaultRandomSource() {
    // The engine is seeded once and shared by every copy of the returned function. Each call
    // yields a value in [0,1).
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

EffectsController::EffectsController(FrameSource& frames, PaintController* controller, ViewTransform* view,
                                     RandomSource randomSource, EffectsStyle style)
    : ctrl(controller),
      listenedTo(controller),
      viewTransform(view),
      random(std::move(randomSource)),
      look(std::move(style)),
      ticker(frames, [this](std::chrono::microseconds elapsed) { tick(elapsed); }) {
    // This replaces the controller's single onEvent callback. listenedTo remembers which
    // controller to clear in dispose.
    if (ctrl) ctrl->onEvent = [this](const PaintEvent& event) { onEvent(event); };
}

EffectsController::~EffectsController() {
    dispose();
}

// The destructor calls this too. listenedTo is nulled, so a later call leaves the controller's
// callback untouched.
void EffectsController::dispose() {
    ticker.dispose();
    if (listenedTo) listenedTo->onEvent = nullptr;
    listenedTo = nullptr;
    disconnect(this, nullptr, nullptr, nullptr);
}

QColor EffectsController::paletteColour(int index) const {
    return QColor::fromRgba(ctrl->picture().argbAt(static_cast<std::size_t>(index)));
}

void EffectsController::onEvent(const PaintEvent& event) {
    // A correct paint gives four bright star sparks and a label with the points scored.
    if (const auto* painted = std::get_if<CellPainted>(&event)) {
        cellSparks(painted->cell, paletteColour(painted->colour), 4);
        flyIn(painted->cell, painted->points);
    } else if (const auto* wrong = std::get_if<CellWrong>(&event)) {
        // A wrong paint gives three slower soft dots at 60% alpha and no label.
        QColor dull = paletteColour(wrong->colour);
        dull.setAlphaF(0.6);
        cellSparks(wrong->cell, dull, 3, true);
    } else if (const auto* filled = std::get_if<BucketFilled>(&event)) {
        const QColor colour = paletteColour(filled->colour);
        const int size = static_cast<int>(filled->cells.size());
        for (int spark = 0; spark < std::min(size, bucketSparkCells); ++spark) {
            // Cells are picked at random and may repeat. The min guards a random value that would
            // round to size. A 10-cell fill gets 10 sparks, while a 100-cell fill gets 24.
            const int pick = std::min(size - 1, static_cast<int>(rand() * size));
            cellSparks(filled->cells[static_cast<std::size_t>(pick)], colour, 2);
        }
        // One label for the whole fill flies from the middle entry of its cell list, carrying the
        // event's count.
        if (size > 0) flyIn(filled->cells[static_cast<std::size_t>(size / 2)], filled->count);
    } else if (std::holds_alternative<ColourDone>(event)) {
        // Fireworks are placed across the viewport, so they need a view transform.
        if (viewTransform) fireworks(2);
    } else if (std::holds_alternative<PictureDone>(event)) {
        if (viewTransform) fireworks(6, 1.0);
    }
    ensureTicking();
}

void EffectsController::spawn(Particle particle) {
    // A random phase keeps the swaying of confetti pieces out of step with each other.
    particle.phase = twoPi * rand();
    particleList.push_back(std::move(particle));
}

void EffectsController::cellSparks(int cell, const QColor& colour, int count, bool dull) {
    const int width = ctrl->width();
    const double x = cell % width + 0.5;
    const double y = cell / width + 0.5;
    for (int spark = 0; spark < count; ++spark) {
        const double direction = twoPi * rand();
        // Dull sparks move at 0.6 to 1.6 cells per second, and bright ones at 1.6 to 3.8.
        const double speed = dull ? rand() + 0.6 : 1.6 + 2.2 * rand();
        const double life = 0.3 + 0.25 * rand();
        const double size = dull ? 0.3 : 0.28 + 0.22 * rand();
        spawn({.colour = dull ? colour : towardsWhite(colour, 0.6),
               .space = Space::cell,
               .sprite = dull ? EffectTile::softDot : EffectTile::star,
               .life = life,
               .size = size,
               .vx = std::cos(direction) * speed,
               .vy = std::sin(direction) * speed,
               .x = x,
               .y = y,
               .drag = 5,
               .shrink = true});
    }
}

void EffectsController::flyIn(int cell, int points) {
    if (!viewTransform) return;
    // label.t is the label's age. Points are added to the newest label when more than seven labels
    // fly and the newest is under 0.12 s old.
    if (flyInList.size() > labelsBeforeMerge && flyInList.back().t < mergeWindow) {
        flyInList.back().points += points;
        return;
    }
    // Three or more points fly in gold, two in peach, and one or fewer in white.
    const QColor colour = points >= 3 ? look.gold : points == 2 ? look.peach : look.white;
    flyInList.push_back({viewTransform->cellCentre(cell) + gridOriginAt, points, colour, 0});
}

void EffectsController::fireworks(int count, double spread) {
    const QSizeF viewport = viewTransform->viewport();
    for (int index = 0; index < count; ++index) {
        // With spread 1.0 the bursts span the full viewport width. Vertically they fall between
        // 18% and 68% of its height.
        const QPointF at(gridOriginAt.x() + viewport.width() * ((rand() - 0.5) * spread + 0.5),
                         gridOriginAt.y() + viewport.height() * (0.18 + 0.5 * rand()));
        const QColor colour = QColor::fromHslF(rand(), 1.0, 0.725);
        // Bursts are timed from the controller's own clock. With count 6 they fire at +0, 0.18,
        // 0.36, 0.54, 0.72 and 0.90 s.
        scheduled.push_back({seconds + fireworkGap * index,
                             [this, at, colour] { burst(at, colour, fireworkParticles, 260, 320, 1.1); }});
    }
}

void EffectsController::burst(QPointF position, const QColor& colour, int count, double speed, double gravity,
                              double life) {
    for (int index = 0; index < count; ++index) {
        const double direction = twoPi * rand();
        const double velocity = (0.45 + 0.75 * rand()) * speed;
        // Roughly 30% of burst particles are white. The rest are the burst colour lightened by up
        // to 35%.
        const QColor tint = rand() < 0.3 ? look.white : towardsWhite(colour, 0.35 * rand());
        const EffectTile tile = rand() < 0.5 ? EffectTile::streak : EffectTile::star;
        const double lifetime = (0.6 + 0.5 * rand()) * life;
        const double size = 8 + 10 * rand();
        spawn({.colour = tint,
               .space = Space::screen,
               .sprite = tile,
               .life = lifetime,
               .size = size,
               .vx = std::cos(direction) * velocity,
               .vy = std::sin(direction) * velocity,
               .x = position.x(),
               .y = position.y(),
               .drag = 1.8,
               .gravity = gravity,
               .rot = direction,
               .shrink = true});
    }
    QColor flash = colour;
    flash.setAlphaF(0.9);
    // A ring with no velocity marks the burst's centre for 0.45 s.
    spawn({.colour = flash,
           .space = Space::screen,
           .sprite = EffectTile::ring,
           .life = 0.45,
           .size = 20,
           .x = position.x(),
           .y = position.y(),
           .twinkle = -1});
    ensureTicking();
}

void EffectsController::confetti(double width) {
    for (int index = 0; index < 110; ++index) {
        const double x = width * rand();
        // The 110 pieces start 20 to 340 px above the top edge and fall into view.
        const double y = -20 - 320 * rand();
        const double vx = 60 * (rand() - 0.5);
        const double vy = 90 + 140 * rand();
        const double rot = std::numbers::pi * rand();
        const double rotV = 9 * (rand() - 0.5);
        const double life = 4.5 + 2 * rand();
        const double size = 7 + 7 * rand();
        const auto pick =
            std::min(look.confetti.size() - 1, static_cast<std::size_t>(rand() * look.confetti.size()));
        const double sway = 40 + 40 * rand();
        spawn({.colour = look.confetti[pick],
               .space = Space::screen,
               .sprite = EffectTile::confetti,
               .life = life,
               .size = size,
               .vx = vx,
               .vy = vy,
               .x = x,
               .y = y,
               .drag = 0.4,
               .gravity = 40,
               .rot = rot,
               .rotV = rotV,
               .sway = sway});
    }
    ensureTicking();
}

void EffectsController::settleScore(std::int64_t finalScore) {
    // Dropping in-flight labels stops their points from being added on top of the final score.
    flyInList.clear();
    setShownScore(finalScore);
    emit scorePulsed(++pulses);
}

void EffectsController::setShownScore(std::int64_t score) {
    if (score == shown) return;
    shown = score;
    emit shownScoreChanged(shown);
}

void EffectsController::setSparkle(bool on) {
    if (on == sparkleOn) return;
    sparkleOn = on;
    if (on) {
        if (sparkleCanRun()) ensureTicking();
    } else {
        // Turning sparkle off removes every sparkle particle. It also zeroes the budget, so
        // turning it back on does not start with a burst.
        std::erase_if(particleList, [](const Particle& p) { return p.sourcePaintedCell.has_value(); });
        sparkleBudget = 0;
    }
    emit changed();
}

void EffectsController::ensureTicking() {
    if (ticker.isActive()) return;
    // The next tick uses firstStep instead of a difference from a stale lastElapsed.
    lastElapsed = 0;
    restarted = true;
    ticker.start();
}

int EffectsController::continuousSparkleCount() const {
    return static_cast<int>(std::count_if(particleList.begin(), particleList.end(),
                                          [](const Particle& p) { return p.sourcePaintedCell.has_value(); }));
}

bool EffectsController::sparkleShown(const Particle& particle) const {
    if (!particle.sourcePaintedCell) return true;
    // A sparkle is shown only while sparkle is on and its source cell is painted.
    return sparkleOn && ctrl && ctrl->painted()[static_cast<std::size_t>(*particle.sourcePaintedCell)];
}

// Sparkle spawns over painted cells, which needs a controller, a view and a painted cell.
bool EffectsController::sparkleCanRun() const {
    return sparkleOn && ctrl && viewTransform && !ctrl->paintOrder().empty();
}

bool EffectsController::gridAnimating() const {
    // The grid needs repainting while the controller has recent cell effects or a finder cell.
    return ctrl && (!ctrl->recentFx().empty() || ctrl->finderCell());
}

void EffectsController::spawnSparkle(double dt) {
    if (!sparkleCanRun()) return;
    const std::span<const int> painted = ctrl->paintOrder();
    // The rate is 6 per second plus 0.03 per painted cell, capped at 26 from 667 cells. With 200
    // cells it is 12 per second, which adds 0.2 to the budget at a 1/60 s step.
    const double rate = std::min(6 + 0.03 * static_cast<double>(painted.size()), 26.0);
    sparkleBudget = std::min(sparkleBudget + rate * dt, maxSparkleBudget);
    const CellRange visible = viewTransform->visibleCells();
    const int width = ctrl->width();
    int alive = continuousSparkleCount();
    // One whole unit of budget is spent per sparkle, and the live sparkle count is kept at or
    // below 70.
    while (sparkleBudget >= 1 && alive < maxSparkles) {
        sparkleBudget -= 1;
        const auto pick = std::min(painted.size() - 1, static_cast<std::size_t>(rand() * painted.size()));
        const int cell = painted[pick];
        const double cx = cell % width + 0.5;
        const double cy = cell / width + 0.5;
        // Far outside the view nobody would see it: the budget is spent all the same.
        if (cx < visible.left - 1 || cx > visible.right + 1 || cy < visible.top - 1 ||
            cy > visible.bottom + 1)
            continue;
        // Sparkles start up to 0.4 of a cell from the cell centre and drift slowly upward.
        const double x = cx + (rand() - 0.5) * 0.8;
        const double y = cy + (rand() - 0.5) * 0.8;
        const QColor colour = rand() < 0.25 ? look.gold : look.white;
        const double vx = 0.15 * (rand() - 0.5);
        const double vy = -0.12 - 0.2 * rand();
        const double life = 0.8 + 0.9 * rand();
        const double size = 0.22 + 0.3 * rand();
        const double twinkle = 14 + 10 * rand();
        spawn({.colour = colour,
               .space = Space::cell,
               .sprite = EffectTile::star,
               .life = life,
               .size = size,
               .vx = vx,
               .vy = vy,
               .x = x,
               .y = y,
               .sourcePaintedCell = cell,
               .twinkle = twinkle});
        ++alive;
    }
}

void EffectsController::tick(std::chrono::microseconds elapsed) {
    const double now = static_cast<double>(elapsed.count()) / 1e6;
    // Each step is clamped to 0..0.05 s. A half-second stall therefore moves particles only 0.05
    // s, and a clock going backwards gives 0.
    const double dt = restarted ? firstStep : std::clamp(now - lastElapsed, 0.0, maxStep);
    restarted = false;
    lastElapsed = now;
    seconds += dt;

    // Due actions run first, so bursts fired now are moved in this same tick. Culling happens
    // after moving, so expired particles are never drawn.
    runDueActions();
    spawnSparkle(dt);
    moveParticles(dt);
    std::erase_if(particleList, [](const Particle& p) { return p.age >= p.life; });
    landLabels(dt);
    const bool gridPulse = gridAnimating();
    if (gridPulse) emit gridRepaint();
    emit changed();

    // The ticker keeps running while sparkle can still spawn, even when no particles are alive.
    if (particleList.empty() && flyInList.empty() && scheduled.empty() && !gridPulse && !sparkleCanRun())
        ticker.stop();
}

void EffectsController::runDueActions() {
    std::vector<Scheduled> due;
    // Due actions are collected and run after the erase, so an action that schedules more work
    // does not alter the list while it is being filtered.
    std::erase_if(scheduled, [&](Scheduled& entry) {
        if (entry.at > seconds) return false;
        due.push_back(std::move(entry));
        return true;
    });
    for (Scheduled& entry : due) entry.action();
}

void EffectsController::moveParticles(double dt) {
    // The fallback width only matters for sparkle particles, which cannot exist without a
    // controller.
    const int width = ctrl ? ctrl->width() : 1;
    for (Particle& p : particleList) {
        p.age += dt;
        p.vy += p.gravity * dt;
        if (p.drag > 0) {
            // Drag is applied linearly per step. Drag 5 at a 0.05 s step multiplies velocity by
            // 0.75.
            p.vx *= 1 - p.drag * dt;
            p.vy *= 1 - p.drag * dt;
        }
        p.x += p.vx * dt;
        if (p.sway > 0) p.x += std::sin(2.2 * p.age + p.phase) * p.sway * dt;
        p.y += p.vy * dt;
        p.rot += p.rotV * dt;
        if (!p.sourcePaintedCell) continue;
        if (!sparkleShown(p)) {
            // A hidden sparkle is aged out, so it is culled later in this same tick.
            p.age = p.life;
            continue;
        }
        // A sparkle stays inside its cell.
        const int column = *p.sourcePaintedCell % width;
        const int row = *p.sourcePaintedCell / width;
        // The inset is half the diagonal of the sprite's square, so the square stays inside the
        // cell when rotated. At size 0.3 the inset is about 0.222, so x stays between column+0.222
        // and column+0.778.
        const double inset = p.size * std::numbers::sqrt2 / 2 + 0.01;
        p.x = std::clamp(p.x, column + inset, column + 1 - inset);
        p.y = std::clamp(p.y, row + inset, row + 1 - inset);
    }
}

void EffectsController::landLabels(double dt) {
    std::int64_t arrived = 0;
    bool any = false;
    // Labels that have flown 0.55 s are removed and their points summed, so all arrivals in one
    // tick produce a single score update and pulse.
    std::erase_if(flyInList, [&](FlyIn& label) {
        label.t += dt;
        if (label.t < labelFlight) return false;
        arrived += label.points;
        any = true;
        return true;
    });
    if (!any) return;
    setShownScore(shown + arrived);
    emit scorePulsed(++pulses);
}

}  // namespace tinterra

#pragma once

#include <QColor>
#include <QPointF>
#include <optional>

#include "canvas/sprites.h"

namespace tinterra {

// Where a particle lives: in fractional cells under the view (clipped to the grid's viewport),
// or in global logical pixels.
enum class Space { cell, screen };

// One flying sprite. The first nine fields are what every particle needs; the others default.
struct Particle {
    QColor colour{};
    Space space = Space::screen;
    EffectTile sprite = EffectTile::star;
    double life = 0;  // seconds
    double size = 0;  // drawn width of the tile, in cells or pixels
    double vx = 0;    // per second
    double vy = 0;
    double x = 0;
    double y = 0;
    double drag = 0;  // velocity damping per second
    double gravity = 0;
    double rot = 0;  // radians
    double rotV = 0;
    bool shrink = false;
    std::optional<int> sourcePaintedCell{};  // set for the continuous sparkle over a painted cell
    double sway = 0;                         // sideways oscillation per second
    double twinkle = 0;                      // > 0 twinkle frequency; < 0 an expanding ring flash
    double age = 0;
    double phase = 0;  // random, in [0, 2 pi)
};

// A score label flying from a cell to the score display.
struct FlyIn {
    QPointF start;  // global logical pixels
    int points = 0;
    QColor colour{};
    double t = 0;  // seconds since it started
};

}  // namespace tinterra

#pragma once

#include <QPainter>

#include "canvas/score_label_images.h"
#include "canvas/sprites.h"
#include "canvas/tinted_sprites.h"

namespace tinterra {

class EffectsController;
struct Particle;

// Draws the effects controller's particles and flying labels over the whole screen, in global
// logical pixels (the screens put it in an overlay that lets pointer input through). Particles
// in cell units are drawn under the view and clipped to the grid's viewport. Repaint it on the
// controller's `changed`.
class EffectsPainter {
public:
    explicit EffectsPainter(const EffectsController& controller);

    // Effects show only once the sprites are there.
    void setSprites(SpritesPtr sprites) { atlases = std::move(sprites); }
    void paint(QPainter& painter);

private:
    void drawParticles(QPainter& painter, bool cellSpace);
    void drawParticle(QPainter& painter, const QTransform& base, const Particle& particle);
    void drawLabels(QPainter& painter);

    const EffectsController& effects;
    SpritesPtr atlases;
    TintedSprites tinted;
    ScoreLabelImages labels;
};

}  // namespace tinterra

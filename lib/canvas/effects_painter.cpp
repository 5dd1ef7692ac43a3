/*
 * Draws the effects controller's particles and flying score labels with QPainter, reading the
 * controller's state on every paint; its only state is the tinted sprites and label images it
 * builds from. paint draws the particles in cell units first, under the view's offset and scale
 * and clipped to the grid viewport, then the screen-space particles, then the labels on top. Each
 * particle's alpha and size come from its age over its life through lookOf, and each label's
 * place, fade and size come from its flight time over labelFlight.
 */
#include "canvas/effects_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/build_theme.h"
#include "canvas/effects_controller.h"
#include "game/view_transform.h"

namespace tinterra {
namespace {

// Once a label's t passes this, f stays at 1, so the label sits at the score target with alpha 0.
constexpr double labelFlight = 0.55;  // seconds
constexpr double labelLift = 26;      // pixels at the top of the arc
constexpr double labelGrowth = 0.35;

struct Look {
    double alpha;
    double size;
};

// How strongly and how large a particle shows at its age.
Look lookOf(const Particle& p) {
    // g runs from 0 at birth to 1 at the end of life. A negative twinkle takes the ring branch: at
    // g 0.5 the ring is half transparent and 35 pixels wider than its base size.
    const double g = p.age / p.life;
    if (p.twinkle < 0) return {1 - g, p.size + 70 * g};  // an expanding, fading ring
    double alpha = 1;
    double size = p.shrink ? p.size * (1 - 0.6 * g) : p.size;
    if (p.twinkle > 0) {
        // A half sine fades twinkling particles in and out over their life, while a second sine at
        // the twinkle rate flickers them; phase keeps them from blinking together.
        alpha = std::sin(std::numbers::pi * g) * (0.55 + 0.45 * std::sin(p.age * p.twinkle + p.phase));
        size *= 0.75 + 0.25 * std::sin(0.5 * p.age * p.twinkle + p.phase);
    } else if (g > 0.7) {
        // Other particles fade linearly over the last 30% of their life, so at g 0.85 alpha is
        // 0.5.
        alpha = 1 - (g - 0.7) / 0.3;
    }
    return {std::clamp(alpha, 0.0, 1.0), size};
}

}  // namespace

EffectsPainter::EffectsPainter(const EffectsController& controller)
    : effects(controller), labels(fontFor(controller.style().label)) {}

void EffectsPainter::paint(QPainter& painter) {
    // Nothing is drawn until sprites are set, and an empty controller skips the painter's save and
    // restore.
    if (!atlases || (effects.particles().empty() && effects.flyIns().empty())) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (const ViewTransform* view = effects.view()) {
        painter.save();
        // The translation and scale map cell units to global logical pixels, and the clip keeps
        // cell-space particles inside the grid's viewport.
        painter.setClipRect(QRectF(effects.gridOrigin(), view->viewport()), Qt::IntersectClip);
        painter.translate(effects.gridOrigin() + view->offset());
        painter.scale(view->scale(), view->scale());
        drawParticles(painter, true);
        painter.restore();
    }
    drawParticles(painter, false);
    drawLabels(painter);
    painter.restore();
}

void EffectsPainter::drawParticles(QPainter& painter, bool cellSpace) {
    const QTransform base = painter.worldTransform();
    const Space space = cellSpace ? Space::cell : Space::screen;
    for (const Particle& particle : effects.particles()) {
        // Continuous sparkles are skipped once sparkle is off or their cell is no longer painted.
        if (particle.space != space || !effects.sparkleShown(particle)) continue;
        drawParticle(painter, base, particle);
    }
    // drawParticle leaves each particle's transform and opacity on the painter, so both are reset
    // here for what is drawn next.
    painter.setWorldTransform(base);
    painter.setOpacity(1);
}

void EffectsPainter::drawParticle(QPainter& painter, const QTransform& base, const Particle& particle) {
    const Look look = lookOf(particle);
    const double opacity = particle.colour.alphaF() * look.alpha;
    if (opacity <= 0 || look.size <= 0) return;
    const QImage& tile = tinted.tile(atlases->effects, particle.sprite, particle.colour.rgb());
    // The tile is centred on the particle, rotated about that centre and scaled so that spriteTile
    // pixels become look.size.
    constexpr double half = spriteTile / 2.0;
    QTransform placed = base;
    placed.translate(particle.x, particle.y);
    if (particle.rot != 0) placed.rotateRadians(particle.rot);
    placed.scale(look.size / spriteTile, look.size / spriteTile);
    placed.translate(-half, -half);
    painter.setWorldTransform(placed);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), tile);
}

void EffectsPainter::drawLabels(QPainter& painter) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPointF target = effects.scoreTarget();
    for (const FlyIn& label : effects.flyIns()) {
        const double f = std::clamp(label.t / labelFlight, 0.0, 1.0);
        // This is a cubic ease-out, so at f 0.5 the label has covered 87.5% of the way. The sine
        // arc lifts it by labelLift at mid-flight and enlarges it by labelGrowth.
        const double eased = 1 - std::pow(1 - f, 3);
        const double arc = std::sin(std::numbers::pi * f);
        const QPointF at = label.start + (target - label.start) * eased - QPointF(0, labelLift * arc);
        // The label fades in over the first 15% of the flight and out over the last 15%.
        const double alpha = f < 0.15 ? f / 0.15 : f > 0.85 ? (1 - f) / 0.15 : 1;
        const double scale = 1 + labelGrowth * arc;
        // The label image is made at the device's pixel ratio and drawn centred on its point on
        // the arc.
        const QImage& image = labels.image(QStringLiteral("+%1").arg(label.points), label.colour, ratio);
        const QSizeF size = image.deviceIndependentSize();
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        painter.setOpacity(label.colour.alphaF() * alpha);
        painter.drawImage(QPointF(-size.width() / 2, -size.height() / 2), image);
        painter.restore();
    }
}

}  // namespace tinterra

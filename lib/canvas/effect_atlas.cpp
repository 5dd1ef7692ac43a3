/*
 * Paints the strip of five sprite tiles for the particle effects: a star, a soft dot, a confetti
 * piece, a streak and a ring. All are drawn in the theme's white ink on a transparent
 * premultiplied image. Each shape is placed around the centre of its tile as given by effectTile,
 * with the pen switched off except for the ring. Gradients fade only the alpha of the ink.
 */
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "app/theme.h"
#include "canvas/sprites.h"

namespace tinterra {
namespace {

constexpr QColor ink = theme::colours::white;

// The ink faded out: gradients fade its alpha, not towards black.
QColor clearInk() {
    // Keeping the ink's RGB and zeroing only alpha stops gradients towards it from darkening at
    // their edges.
    QColor clear = ink;
    clear.setAlpha(0);
    return clear;
}

QPointF centreOf(EffectTile tile) {
    return QRectF(effectTile(tile)).center();
}

void drawStar(QPainter& painter) {
    const QPointF centre = centreOf(EffectTile::star);
    QPolygonF points;
    // Eight points alternate between radius 30 and 7, starting straight up at -90 degrees. This
    // gives a four-pointed star with its points at top, right, bottom and left.
    for (int k = 0; k < 8; ++k) {
        const double angle = (k * 45.0 - 90.0) * std::numbers::pi / 180.0;
        const double radius = k % 2 == 0 ? 30 : 7;
        points << centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    painter.setBrush(ink);
    painter.drawPolygon(points);
    // A circle of radius 9 rounds off the star's narrow waist.
    painter.drawEllipse(centre, 9, 9);
}

void drawSoftDot(QPainter& painter) {
    const QPointF centre = centreOf(EffectTile::softDot);
    constexpr double radius = 26;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, ink);
    // The dot is solid out to 35% of its radius, about 9 px, and fades to clear at 26 px.
    gradient.setColorAt(0.35, ink);
    gradient.setColorAt(1, clearInk());
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

void drawConfetti(QPainter& painter) {
    const QPointF centre = centreOf(EffectTile::confetti);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(centre.x() - 14, centre.y() - 22, 28, 44), 5, 5);
}

void drawStreak(QPainter& painter) {
    const QPointF centre = centreOf(EffectTile::streak);
    // This gradient runs along x between fixed atlas coordinates 196 and 252, not relative to the
    // tile centre.
    QLinearGradient gradient(QPointF(196, 0), QPointF(252, 0));
    gradient.setColorAt(0, clearInk());
    gradient.setColorAt(0.5, ink);
    gradient.setColorAt(1, clearInk());
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(centre.x() - 5, centre.y() - 28, 10, 56), 5, 5);
}

void drawRing(QPainter& painter) {
    const QPointF centre = centreOf(EffectTile::ring);
    painter.setBrush(Qt::NoBrush);
    // The ring is the only shape stroked rather than filled. It sets its own pen and is drawn
    // last, so that pen never reaches the other shapes.
    painter.setPen(QPen(ink, 6));
    painter.drawEllipse(centre, 26, 26);
}

}  // namespace

QImage drawEffectAtlas() {
    // Five tiles wide and one tile tall, one tile per effect shape.
    QImage atlas(spriteTile * 5, spriteTile, QImage::Format_ARGB32_Premultiplied);
    // If the image cannot be allocated, it is returned null without painting.
    if (atlas.isNull()) return atlas;
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen, the filled shapes get no outline.
    painter.setPen(Qt::NoPen);
    drawStar(painter);
    drawSoftDot(painter);
    drawConfetti(painter);
    drawStreak(painter);
    drawRing(painter);
    return atlas;
}

}  // namespace tinterra

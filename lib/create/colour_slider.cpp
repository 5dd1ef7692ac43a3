/*
 * A horizontal slider painted by hand: a rounded track, a filled part from the start edge to the
 * knob, a round knob, and a ring around the knob while focused. For the left button a press marks
 * the slider down and jumps the value to the point pressed, moves keep following while it is down,
 * and release lets go; other buttons go to QAbstractSlider. valueAt and paintEvent use the same
 * mapping between position and value, mirrored in right-to-left layouts, so the knob is drawn
 * where a click would put it. Keyboard stepping is left to QAbstractSlider.
 */
#include "create/colour_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tinterra {

ColourSlider::ColourSlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ColourSlider::sizeHint() const {
    return {240, style.height};
}

QSize ColourSlider::minimumSizeHint() const {
    return {120, style.height};
}

double ColourSlider::trackStart() const {
    // The track begins half a knob in from each edge, so the knob stays whole at both ends.
    return style.knob / 2;
}

double ColourSlider::trackEnd() const {
    return width() - style.knob / 2;
}

int ColourSlider::valueAt(double x) const {
    // The floor of 1 avoids a division by zero when the widget is no wider than one knob.
    const double length = std::max(1.0, trackEnd() - trackStart());
    double fraction = std::clamp((x - trackStart()) / length, 0.0, 1.0);
    if (layoutDirection() == Qt::RightToLeft) fraction = 1 - fraction;
    // With width 240, knob 20 and range 2..12 the track runs from 10 to 230; x = 65 gives fraction
    // 0.25 and value 2 + lround(2.5) = 5, or 0.75 and 2 + lround(7.5) = 10 in right-to-left.
    return minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum())));
}

void ColourSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractSlider::mousePressEvent(event);
    setSliderDown(true);
    setValue(valueAt(event->position().x()));
}

void ColourSlider::mouseMoveEvent(QMouseEvent* event) {
    // Only a left press sets the slider down, so moves with any other button change nothing.
    if (isSliderDown()) setValue(valueAt(event->position().x()));
}

void ColourSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) setSliderDown(false);
}

void ColourSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The floor of 1 keeps an empty range from dividing by zero; the value then sits at the start.
    const double span = std::max(1, maximum() - minimum());
    double fraction = (value() - minimum()) / span;
    if (layoutDirection() == Qt::RightToLeft) fraction = 1 - fraction;
    const double middle = height() / 2.0;
    const double knobX = trackStart() + fraction * (trackEnd() - trackStart());
    const QRectF track(trackStart(), middle - style.track / 2, trackEnd() - trackStart(), style.track);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.trackColour);
    painter.drawRoundedRect(track, style.track / 2, style.track / 2);
    // In right-to-left layouts the fill runs from the knob to the track's right end.
    const QRectF filled = layoutDirection() == Qt::RightToLeft
                              ? QRectF(knobX, track.top(), track.right() - knobX, track.height())
                              : QRectF(track.left(), track.top(), knobX - track.left(), track.height());
    painter.setBrush(style.fillColour);
    painter.drawRoundedRect(filled, style.track / 2, style.track / 2);
    const QRectF knob(knobX - style.knob / 2, middle - style.knob / 2, style.knob, style.knob);
    // The focus ring is drawn 4 pixels outside the knob and before it, so the knob covers the
    // ring's inner side.
    if (hasFocus()) {
        painter.setPen(QPen(style.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(knob.adjusted(-4, -4, 4, 4));
    }
    painter.setPen(QPen(style.knobRing, style.knobRingWidth));
    painter.setBrush(style.knobColour);
    const double ring = style.knobRingWidth / 2;
    // Insetting by half the pen width keeps the stroked ring inside the knob's box.
    painter.drawEllipse(knob.adjusted(ring, ring, -ring, -ring));
}

}  // namespace tinterra

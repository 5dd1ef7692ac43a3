/*
 * A hidden overlay that, once started with a snapshot of a page, covers its parent and repaints
 * the snapshot at the current amount. The caller drives the animation through setAmount and ends
 * it with clear.
 */
#include "app/page_transition_overlay.h"

#include <QPainter>
#include <algorithm>

#include "app/theme.h"

namespace tinterra {

PageTransitionOverlay::PageTransitionOverlay(QWidget* parent) : QWidget(parent) {
    hide();
}

void PageTransitionOverlay::start(const QPixmap& page, PageTransition transition) {
    picture = page;
    kind = transition;
    // The overlay covers the whole parent and is raised above its siblings, so the snapshot hides
    // the real pages during the transition.
    setGeometry(parentWidget() ? parentWidget()->rect() : rect());
    raise();
    show();
}

void PageTransitionOverlay::setAmount(double amount) {
    shown = amount;
    update();
}

void PageTransitionOverlay::clear() {
    // Dropping the pixmap releases the snapshot's memory while the overlay is hidden.
    picture = {};
    hide();
}

void PageTransitionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    switch (kind) {
        case PageTransition::slideUp:
            // The snapshot starts one height down and rises: at 0.25 on an 800-pixel overlay it is
            // drawn 600 pixels down.
            painter.drawPixmap(QPointF(0, (1 - shown) * box.height()), picture);
            break;
        case PageTransition::fadeScale: {
            const double scale =
                theme::curves::completeStartScale + (1 - theme::curves::completeStartScale) * shown;
            // Opacity is clamped to 0..1, while the scale uses the raw amount. Scaling around the
            // centre is done by translating there, scaling and translating back.
            painter.setOpacity(std::clamp(shown, 0.0, 1.0));
            painter.translate(box.center());
            painter.scale(scale, scale);
            painter.translate(-box.center());
            painter.drawPixmap(QPointF(0, 0), picture);
            break;
        }
        case PageTransition::none:
            painter.drawPixmap(QPointF(0, 0), picture);
            break;
    }
}

}  // namespace tinterra

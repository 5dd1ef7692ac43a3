/*
 * Wraps one child widget, fading it with an opacity effect and shifting it down by the unshown
 * share of rise. setAmount stores the amount and repositions the child through place, which resize
 * also calls. The size hints all come from the child, so layouts size the box as they would the
 * child itself.
 */
#include "finish/appear_box.h"

#include <QGraphicsOpacityEffect>
#include <cmath>

namespace tinterra {

AppearBox::AppearBox(QWidget* child, double riseBy, QWidget* parent)
    : QWidget(parent), inner(child), opacity(new QGraphicsOpacityEffect(this)), rise(riseBy) {
    inner->setParent(this);
    opacity->setOpacity(0);
    inner->setGraphicsEffect(opacity);
    // Copies the child's size policy so the box stretches in a layout as the child would.
    setSizePolicy(inner->sizePolicy());
    place();
}

void AppearBox::setAmount(double amount) {
    if (amount == shown) return;
    shown = amount;
    // Opacity is clamped to 0..1, but place uses the raw amount, so a value above 1 gives a
    // negative drop.
    opacity->setOpacity(std::clamp(amount, 0.0, 1.0));
    // Fully shown content draws without the effect's offscreen pass.
    opacity->setEnabled(amount < 1);
    place();
}

bool AppearBox::hasHeightForWidth() const {
    return inner->hasHeightForWidth();
}
int AppearBox::heightForWidth(int width) const {
    return inner->heightForWidth(width);
}
QSize AppearBox::sizeHint() const {
    return inner->sizeHint();
}
QSize AppearBox::minimumSizeHint() const {
    return inner->minimumSizeHint();
}

void AppearBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AppearBox::place() {
    // Example: rise 20 at amount 0.75 drops the child 5 pixels; at 1 it sits at the top. The child
    // keeps the box's full height, so while dropped its bottom goes past the box.
    const int drop = static_cast<int>(std::lround((1 - shown) * rise));
    inner->setGeometry(0, drop, width(), height());
}

}  // namespace tinterra

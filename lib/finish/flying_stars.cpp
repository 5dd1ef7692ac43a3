/*
 * Paints three star slots and animates earned stars into them from a timeline value set from
 * outside. setStars and setTimeline only store the value and repaint. A star's progress is how far
 * the timeline is past its threshold, times starClock. Both paintEvent and starScaleOf turn that
 * progress into a scale, and paintEvent also into a turn, through the shared complete-timeline
 * functions.
 */
#include "finish/flying_stars.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "app/build_theme.h"
#include "app/theme.h"
#include "finish/complete_timeline.h"

namespace tinterra {

namespace {
// Speeds each star's own clock: a timeline 0.1 past a threshold gives progress 0.32.
constexpr double starClock = 3.2;

int slotSize(int slot) {
    return slot == 1 ? theme::finish::starMiddle : theme::finish::starSide;
}
}  // namespace

FlyingStars::FlyingStars(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlyingStars::setStars(int count) {
    if (count == earned) return;
    earned = count;
    update();
}

void FlyingStars::setTimeline(double value) {
    if (value == t) return;
    t = value;
    update();
}

double FlyingStars::starScaleOf(int slot) const {
    if (slot >= earned) return 0;
    const double a = (t - complete::starThresholds[static_cast<std::size_t>(slot)]) * starClock;
    return a > 0 ? complete::starScale(a) : 0;
}

QSize FlyingStars::sizeHint() const {
    using namespace theme::finish;
    // Every slot has a starGap on each side, six gaps in all, matching the x steps in paintEvent.
    return {2 * starSide + starMiddle + 6 * starGap, starMiddle};
}

void FlyingStars::paintEvent(QPaintEvent*) {
    using namespace theme::finish;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString star{QChar(starIcon)};
    // Starting at half the spare width centres the row of slots.
    double x = (width() - sizeHint().width()) / 2.0;
    for (int slot = 0; slot < 3; ++slot) {
        const int side = slotSize(slot);
        x += starGap;
        const QRectF box(x, (height() - side) / 2.0, side, side);
        x += side + starGap;
        painter.setFont(iconFont(side));
        painter.setPen(starSlot);
        painter.drawText(box, Qt::AlignCenter, star);
        // Stars fly in from the reading start: from the right in right-to-left languages.
        const int order = layoutDirection() == Qt::RightToLeft ? 2 - slot : slot;
        const double a =
            order < earned ? (t - complete::starThresholds[static_cast<std::size_t>(order)]) * starClock : 0;
        if (a <= 0) continue;
        painter.save();
        painter.translate(box.center());
        painter.rotate(complete::starTurn(a) * 180 / M_PI);
        const double scale = complete::starScale(a);
        painter.scale(scale, scale);
        const QRectF local(-side / 2.0, -side / 2.0, side, side);
        // The glow fades out within the row's height.
        const double reach = std::min(side / 2.0 + starGlowBlur, height() / 2.0 / std::max(scale, 0.01));
        QRadialGradient glow(QPointF(0, 0), reach);
        glow.setColorAt(0, starGlow);
        glow.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QPointF(0, 0), reach, reach);
        painter.setPen(starGold);
        painter.drawText(local, Qt::AlignCenter, star);
        painter.restore();
    }
}

}  // namespace tinterra

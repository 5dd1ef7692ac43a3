/*
 * Paints the score pill: a star, a rolling number and an optional multiplier badge, scaled as a
 * whole by a short bump. A hidden RollingNumber child keeps the digits' rolling state and is
 * rendered into the pill's painter. setScore, bump and setMultiplier start the ticker, which
 * repaints while a bump, the badge's scale animation or any digit roll is running. sizeHint
 * reserves room for the widest and largest the pill becomes, so the layout holds still during
 * animations.
 */
#include "paint/score_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "controls/rolling_number.h"
#include "platform/state_container.h"

namespace tinterra {

namespace {

std::int64_t micros(std::chrono::milliseconds duration) {
    return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

}  // namespace

ScorePill::ScorePill(StateContainer& stateContainer, FrameSource& frameSource, QWidget* parent,
                     TopBarStyle style)
    : QWidget(parent),
      container(stateContainer),
      frames(frameSource),
      look(std::move(style)),
      ticker(frameSource, [this](std::chrono::microseconds) { tick(); }) {
    // A fixed size from sizeHint, and mouse events pass through to whatever lies below.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The number is drawn by the pill, under the bump's scale; it only keeps the rolling state.
    digits = new RollingNumber(container, frames, look.score, this);
    digits->hide();
    digits->setValue(0);
    // A language change can change the digits and the badge text's width, so the size hint is
    // refreshed.
    container.listen(localizationsProvider, this, [this](const auto&) {
        updateGeometry();
        update();
    });
}

ScorePill::~ScorePill() {
    ticker.dispose();
}

void ScorePill::setScore(std::int64_t score) {
    if (score == shownScore) return;
    shownScore = score;
    // Scores above the int range are shown as the int maximum.
    digits->setValue(static_cast<int>(std::min<std::int64_t>(score, std::numeric_limits<int>::max())));
    // No layout manages the hidden child, so it is sized by hand.
    digits->resize(digits->sizeHint());
    updateGeometry();
    startTicking();
}

void ScorePill::bump() {
    bumpStartMicros = frames.clock().nowMicros();
    startTicking();
}

void ScorePill::setMultiplier(int multiplier, bool animate) {
    if (multiplier == multiplierValue) return;
    multiplierValue = multiplier;
    const std::int64_t now = frames.clock().nowMicros();
    // badgeMultiplier keeps the last value above 1, so a badge shrinking away after a drop to 1
    // still shows its last multiplier; e.g. 3 then 1 shows ×3 until it is gone.
    if (multiplier > 1) badgeMultiplier = multiplier;
    if (!animate) {
        // Without animation the badge is fully in or out at once.
        badgeIn.jumpTo(multiplier > 1 ? 1 : 0);
        updateGeometry();
        update();
        return;
    }
    badgeIn.animateTo(multiplier > 1 ? 1 : 0, now, frames.duration(look.badgeChange),
                      QEasingCurve(look.badgeCurve));
    updateGeometry();
    startTicking();
}

double ScorePill::bumpScale() const {
    if (!bumpStartMicros) return 1;
    const std::int64_t length = micros(frames.duration(look.bump));
    if (length <= 0) return 1;
    const double t =
        static_cast<double>(frames.clock().nowMicros() - *bumpStartMicros) / static_cast<double>(length);
    if (t <= 0 || t >= 1) return 1;
    const double rise = look.bumpRise;
    // A tent over the bump: b rises linearly to 1 at t = bumpRise and falls back to 0 at t = 1;
    // e.g. rise 0.3, growth 0.1 and t 0.15 give 1 + 0.1 × 0.5 = 1.05.
    const double b = t < rise ? t / rise : (1 - t) / (1 - rise);
    return 1 + look.bumpGrowth * b;
}

QString ScorePill::badgeText() const {
    // Empty once the badge has fully gone.
    if (badgeAmount() <= 0) return {};
    return QStringLiteral("×") + container.read(localizationsProvider).number(badgeMultiplier);
}

QColor ScorePill::badgeColour() const {
    // Three and above take the triple colour, anything lower the double colour.
    return badgeMultiplier >= 3 ? look.tripleBadge : look.doubleBadge;
}

double ScorePill::badgeAmount() const {
    // Clamped at 0 so a curve dipping below it never gives the badge a negative scale or width.
    return std::max(0.0, badgeIn.valueAt(frames.clock().nowMicros()));
}

void ScorePill::startTicking() {
    if (!ticker.isActive()) ticker.start();
    update();
}

// The bump is cleared once its duration has passed; the ticker stops only when no bump, badge
// animation or digit roll is left, and updateGeometry then lets sizeHint settle to the final badge
// state.
void ScorePill::tick() {
    const std::int64_t now = frames.clock().nowMicros();
    if (bumpStartMicros && now - *bumpStartMicros >= micros(frames.duration(look.bump)))
        bumpStartMicros.reset();
    const bool moving = bumpStartMicros || badgeIn.runningAt(now) || !digits->rollingCellKeys().isEmpty();
    if (!moving) {
        ticker.stop();
        updateGeometry();
    }
    update();
}

QSizeF ScorePill::badgeSize(int multiplier) const {
    const QFontMetricsF metrics(fontFor(look.badgeText));
    const QString text = QStringLiteral("×") + container.read(localizationsProvider).number(multiplier);
    return {metrics.horizontalAdvance(text) + 2 * look.badgePaddingX,
            metrics.height() + 2 * look.badgePaddingY};
}

QSizeF ScorePill::pillSize() const {
    const QSize number = digits->sizeHint();
    double width = 2 * look.scorePaddingX + look.starIcon + look.starGap + number.width();
    const double amount = badgeAmount();
    // The badge's gap and width count in proportion to its scale, capped at full; e.g. a half-in
    // badge adds half of them.
    if (amount > 0) width += (look.badgeGap + badgeSize(badgeMultiplier).width()) * std::min(1.0, amount);
    const double height = std::max<double>(look.starIcon, number.height()) + 2 * look.scorePaddingY;
    return {width, height};
}

QSize ScorePill::sizeHint() const {
    // Room for the widest the pill gets: the badge in and the bump at its top.
    QSizeF size = pillSize();
    // While a multiplier is set or the badge is still visible, the full badge is counted, at least
    // as wide as ×2.
    if (multiplierValue > 1 || badgeAmount() > 0)
        size.setWidth(2 * look.scorePaddingX + look.starIcon + look.starGap + digits->sizeHint().width() +
                      look.badgeGap + badgeSize(std::max(2, badgeMultiplier)).width());
    // Both sides grow by the bump's peak factor and round up, e.g. 100 × 1.1 gives 110.
    const double grown = 1 + look.bumpGrowth;
    return {static_cast<int>(std::ceil(size.width() * grown)),
            static_cast<int>(std::ceil(size.height() * grown))};
}

void ScorePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF pill = pillSize();
    // The pill is drawn at its current size centred on this point, inside the larger reserved
    // hint.
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    const double scale = bumpScale();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-pill.width() / 2, -pill.height() / 2);
    // Left to right in every language, like the number itself.
    painter.setLayoutDirection(Qt::LeftToRight);

    painter.setPen(Qt::NoPen);
    painter.setBrush(look.scoreFill);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), pill), pill.height() / 2, pill.height() / 2);

    double x = look.scorePaddingX;
    painter.setFont(iconFont(look.starIcon));
    painter.setPen(look.starColour);
    painter.drawText(QRectF(x, 0, look.starIcon, pill.height()), Qt::AlignCenter,
                     QString(QChar(paint_icons::star)));
    x += look.starIcon + look.starGap;

    const QSize number = digits->sizeHint();
    digits->resize(number);
    // Renders the hidden digits with their children into the scaled painter at their place in the
    // pill.
    digits->render(&painter,
                   QPoint(static_cast<int>(std::lround(x)),
                          static_cast<int>(std::lround((pill.height() - number.height()) / 2))),
                   QRegion(), QWidget::DrawChildren);
    x += number.width();

    const double amount = badgeAmount();
    // The badge scales about its own centre by the same amount by which pillSize widens the pill
    // for it.
    if (amount > 0) {
        const QSizeF badge = badgeSize(badgeMultiplier);
        x += look.badgeGap;
        const QRectF box(x, (pill.height() - badge.height()) / 2, badge.width(), badge.height());
        painter.save();
        painter.translate(box.center());
        painter.scale(amount, amount);
        painter.translate(-box.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(badgeColour());
        painter.drawRoundedRect(box, badge.height() / 2, badge.height() / 2);
        painter.setFont(fontFor(look.badgeText));
        painter.setPen(look.badgeText.colour);
        painter.drawText(box, Qt::AlignCenter,
                         QStringLiteral("×") + container.read(localizationsProvider).number(badgeMultiplier));
        painter.restore();
    }
}

}  // namespace tinterra

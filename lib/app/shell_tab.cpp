/*
 * Paints one tab of the bar from two animated values: pillShade sets the pill's width, opacity and
 * icon colour, and labelShade sets the label colour. setSelected sets the checked state and either
 * jumps both values or animates them from one clock reading, starting the frame ticker. tick
 * repaints each frame and stops the ticker once neither value is running. A tap changes nothing
 * here, since checking is left to setSelected. The height comes from the wrapped label at the
 * current width.
 */
#include "app/shell_tab.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/build_theme.h"
#include "app/text_layout.h"
#include "app/theme.h"

namespace tinterra {

namespace {

QColor mix(const QColor& from, const QColor& to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Each channel moves linearly and is rounded: halfway between 0 and 255 is 127.5, which rounds
    // to 128. Because t is clamped, overshooting values never leave the range between the two
    // colours.
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

QFont labelFont() {
    return fontFor(theme::text::tabLabel);
}

}  // namespace

ShellTab::ShellTab(char16_t icon, FrameSource& frameSource, QWidget* parent)
    : QAbstractButton(parent),
      iconGlyph(icon),
      frames(frameSource),
      ticker(frameSource, [this](auto) { tick(); }) {
    setCheckable(true);
    // Not auto-exclusive: the bar picks the single selected tab through setSelected, not through
    // Qt's button grouping.
    setAutoExclusive(false);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShellTab::setLabel(const QString& newLabel) {
    setText(newLabel);
    setAccessibleName(newLabel);
    updateGeometry();
    update();
}

void ShellTab::setSelected(bool selected, bool animate) {
    const double target = selected ? 1.0 : 0.0;
    setChecked(selected);
    // Repeating the current target neither restarts nor jumps the animation; setChecked above has
    // still run.
    if (pillShade.target() == target) return;
    if (!animate) {
        pillShade.jumpTo(target);
        labelShade.jumpTo(target);
    } else {
        const auto now = frames.clock().nowMicros();
        pillShade.animateTo(target, now, frames.duration(theme::durations::tabPill),
                            QEasingCurve(theme::curves::tabPill));
        labelShade.animateTo(target, now, frames.duration(theme::durations::tabLabel),
                             QEasingCurve(theme::curves::tabLabel));
        ticker.start();
    }
    update();
}

void ShellTab::tick() {
    const auto now = frames.clock().nowMicros();
    // The repaint below still runs on the frame that stops the ticker, so the final value gets
    // drawn.
    if (!pillShade.runningAt(now) && !labelShade.runningAt(now)) ticker.stop();
    update();
}

int ShellTab::contentHeight() const {
    // A width of 0 before the first layout is raised to 1, so the label still measures as wrapped
    // lines.
    const qreal width = std::max(1, this->width());
    return theme::metrics::tabPillHeight + theme::metrics::tabLabelGap +
           static_cast<int>(
               std::ceil(wrappedTextHeight(text(), labelFont(), width, theme::metrics::tabLabelMaxLines)));
}

QSize ShellTab::sizeHint() const {
    return {theme::metrics::tabPillWidthSelected + 2 * theme::metrics::tabBarPaddingSide, contentHeight()};
}

void ShellTab::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto now = frames.clock().nowMicros();
    const double selection = pillShade.valueAt(now);

    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::pressedInk);
        painter.drawRoundedRect(rect(), metrics::tabInkRadius, metrics::tabInkRadius);
    }

    const double pillWidth =
        metrics::tabPillWidth + (metrics::tabPillWidthSelected - metrics::tabPillWidth) * selection;
    const QRectF pillBox((width() - pillWidth) / 2, 0, pillWidth, metrics::tabPillHeight);
    QColor pillColour = colours::coral;
    // Alpha takes the clamped selection, because a colour's alpha must stay between 0 and 1.
    pillColour.setAlphaF(static_cast<float>(std::clamp(selection, 0.0, 1.0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pillColour);
    // A radius of half the height rounds the ends into a capsule.
    painter.drawRoundedRect(pillBox, metrics::tabPillHeight / 2.0, metrics::tabPillHeight / 2.0);

    painter.setFont(iconFont(metrics::tabIconSize));
    painter.setPen(mix(colours::dim, colours::white, selection));
    painter.drawText(pillBox, Qt::AlignCenter, QString(QChar(iconGlyph)));

    painter.setPen(mix(colours::dim, colours::lightText, labelShade.valueAt(now)));
    const QRectF labelBox(0, metrics::tabPillHeight + metrics::tabLabelGap, width(),
                          height() - metrics::tabPillHeight - metrics::tabLabelGap);
    drawWrappedText(painter, labelBox, text(), labelFont(), metrics::tabLabelMaxLines, Qt::AlignHCenter,
                    layoutDirection());

    if (hasFocus()) {
        painter.setPen(QPen(colours::lightText, 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so that the 1-pixel ring lies inside the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), metrics::tabInkRadius,
                                metrics::tabInkRadius);
    }
}

}  // namespace tinterra

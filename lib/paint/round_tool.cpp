/*
 * Draws and drives a round icon button: a circle whose fill blends disabled, idle and accent
 * colours through two animated values, an optional count badge, a wrapped label below and a press
 * bounce. Setters, enable changes and taps start the frame ticker; each tick repaints the tool and
 * the strip of its parent around it, and stops the ticker once the press window and both
 * animations are over. The glow is painted by the parent through paintRoundToolGlow, which reads
 * glowAmount, circleGeometry and pressScale. wrapLabel measures the label on label changes and
 * resizes, and paintEvent and heightWith only read those cached lines and heights.
 */
#include "paint/round_tool.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "app/text_layout.h"
#include "controls/soft_shadow.h"

namespace tinterra {

namespace {

QColor mix(const QColor& from, const QColor& to, double amount) {
    const auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                            static_cast<float>(channel(from.greenF(), to.greenF())),
                            static_cast<float>(channel(from.blueF(), to.blueF())),
                            static_cast<float>(channel(from.alphaF(), to.alphaF())));
}

// The spring for the press bounce: OutElastic runs from 0 to 1 and overshoots before settling, and
// the period sets how fast it swings; pressScale builds it afresh on each call.
QEasingCurve elasticOut() {
    QEasingCurve curve(QEasingCurve::OutElastic);
    curve.setAmplitude(1.0);
    curve.setPeriod(0.4);
    return curve;
}

// A toggle while it has an accent, else a button that is selected while active.
class RoundToolAccessible final : public QAccessibleWidget {
public:
    // The role given at construction matches role(), which re-reads hasAccent on each query
    // because setAccent can change it after the interface exists.
    explicit RoundToolAccessible(RoundTool* tool)
        : QAccessibleWidget(tool, tool->hasAccent() ? QAccessible::CheckBox : QAccessible::Button) {}

    QAccessible::Role role() const override {
        return tool()->hasAccent() ? QAccessible::CheckBox : QAccessible::Button;
    }

    // With an accent the tool is a checkbox whose checked bit follows active(); without one, only
    // an active tool adds selectable and selected, and an inactive one keeps the base widget
    // state.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (tool()->hasAccent()) {
            state.checkable = true;
            state.checked = tool()->active();
        } else if (tool()->active()) {
            state.selectable = true;
            state.selected = true;
        }
        return state;
    }

    // One action, matching the current role; doAction accepts either name, so an action name read
    // before an accent change still clicks the tool.
    QStringList actionNames() const override {
        return {tool()->hasAccent() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) tool()->click();
    }

private:
    // The widget is a RoundTool here because roundToolFactory creates this interface only for that
    // class name.
    RoundTool* tool() const { return static_cast<RoundTool*>(widget()); }
};

// Compares the exact meta-object class name, so a subclass of RoundTool gets no interface from
// this factory; any other object returns null and Qt tries its other factories.
QAccessibleInterface* roundToolFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(RoundTool::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new RoundToolAccessible(static_cast<RoundTool*>(object));
    return nullptr;
}

// A function-local static runs the lambda once per process, however many tools are built, so the
// factory is installed a single time.
void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(roundToolFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

// An empty label gives no lines. A label that fits, or a limit of one line or less, gives one line
// elided at the right. Otherwise QTextLayout word-wraps it: each line is its wrapped run trimmed
// and elided to `width`, and the last allowed line takes all remaining text with whitespace
// collapsed, elided. E.g. maxLines 2 and three wrapped runs give the first run, then runs two and
// three joined and cut with an ellipsis.
QStringList toolLabelLines(const QString& label, const QFont& font, qreal width, int maxLines) {
    const QFontMetricsF metrics(font);
    if (label.isEmpty()) return {};
    if (metrics.horizontalAdvance(label) <= width || maxLines <= 1)
        return {metrics.elidedText(label, Qt::ElideRight, width)};
    QTextLayout layout(label, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // Reaching maxLines - 1 collected lines means the current one is the last allowed; with
        // maxLines 3 that happens on the third createLine call.
        if (static_cast<int>(lines.size()) == maxLines - 1) {
            // The last line takes what is left.
            lines << metrics.elidedText(label.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << metrics.elidedText(label.mid(line.textStart(), line.textLength()).trimmed(), Qt::ElideRight,
                                    width);
    }
    // Both breaks leave the loop and reach this call, so every beginLayout is paired with
    // endLayout.
    layout.endLayout();
    return lines;
}

// enabledness starts at 1 so a new enabled tool shows its full enabled colours without fading in;
// the ticker callback ignores the elapsed time because tick reads the clock itself.
RoundTool::RoundTool(FrameSource& frameSource, char16_t icon, int diameterPx, QWidget* parent,
                     RoundToolStyle style)
    : QAbstractButton(parent),
      frames(frameSource),
      look(std::move(style)),
      ticker(frameSource, [this](std::chrono::microseconds) { tick(); }),
      glyph(icon),
      size(diameterPx),
      enabledness(1) {
    installAccessibility();
    // Tools keep the keyboard focus where it is (the painting's shortcuts), unless tabbed to.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Every click, by mouse, keyboard or the accessible action, goes through tapped, which starts
    // the bounce and then calls onTap.
    connect(this, &QAbstractButton::clicked, this, &RoundTool::tapped);
}

RoundTool::~RoundTool() {
    // Disposed in the body, while the tool the ticker calls back into still exists.
    ticker.dispose();
}

// Only a real change animates and notifies. Both checked and selected are flagged as changed
// because which one carries `active` depends on whether the tool has an accent.
void RoundTool::setActive(bool active) {
    if (active == isActive) return;
    isActive = active;
    animateLook();
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// Only repaints: accessibility queries rebuild role and state from hasAccent, and fillColour reads
// accent() on every frame, so a running fade picks up the new accent.
void RoundTool::setAccent(std::optional<QColor> accentValue) {
    accentColour = accentValue;
    update();
}

// Equal optionals, both empty or holding the same text, are skipped so an unchanged count does not
// repaint.
void RoundTool::setCount(std::optional<QString> countText) {
    if (countText == badge) return;
    badge = std::move(countText);
    update();
}

// Before the first resize width() is 0, so the label is wrapped to the diameter until resizeEvent
// wraps it to the real width; updateGeometry follows because the line count sets the height hint.
void RoundTool::setLabel(const QString& labelValue) {
    labelText = labelValue;
    setToolTip(labelValue);
    setAccessibleName(labelValue);
    wrapLabel(width() > 0 ? width() : size);
    updateGeometry();
    update();
}

void RoundTool::setAccessibleLabel(const QString& name) {
    setAccessibleName(name);
}

// A disabled tool ignores the tap. The press time starts the bounce that pressScale and tick read;
// onTap may be empty.
void RoundTool::tapped() {
    if (!isEnabled()) return;
    pressStartMicros = frames.clock().nowMicros();
    ticker.start();
    if (onTap) onTap();
}

// Enabling or disabling fades the colours through animateLook, which reads isEnabled afresh.
void RoundTool::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) animateLook();
}

// Rewraps to the new width so the cached lines and heights paintEvent draws match it.
void RoundTool::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    wrapLabel(width());
}

// The label's lines in `width` and the height each takes as shaped, measured once here.
void RoundTool::wrapLabel(qreal width) {
    // The same font paintEvent draws with, so measured heights match the drawn lines; lineHeights
    // stays index-aligned with lines.
    const QFont font = fontFor(look.label);
    lines = toolLabelLines(labelText, font, width, look.labelMaxLines);
    lineHeights.clear();
    for (const QString& line : lines) lineHeights.push_back(shapedLineHeight(line, font));
}

// Both values are retargeted on every call, even when only one changed, each over the style's fade
// with its curve; starting the ticker keeps frames coming until tick sees both finished.
void RoundTool::animateLook() {
    const std::int64_t now = frames.clock().nowMicros();
    const QEasingCurve curve(look.fadeCurve);
    activeness.animateTo(isActive ? 1 : 0, now, frames.duration(look.fade), curve);
    enabledness.animateTo(isEnabled() ? 1 : 0, now, frames.duration(look.fade), curve);
    ticker.start();
    update();
    updateGlow();
}

// pressing holds while less than the press duration has passed since the tap; e.g. a 300 ms press
// tapped 120 ms ago compares 120000 < 300000. Once over, the press time is cleared so pressScale
// returns 1, and the ticker stops only when neither the press nor either animation is still
// running.
void RoundTool::tick() {
    const std::int64_t now = frames.clock().nowMicros();
    const bool pressing =
        pressStartMicros &&
        now - *pressStartMicros <
            std::chrono::duration_cast<std::chrono::microseconds>(frames.duration(look.press)).count();
    if (!pressing) pressStartMicros.reset();
    if (!pressing && !activeness.runningAt(now) && !enabledness.runningAt(now)) ticker.stop();
    update();
    updateGlow();
}

void RoundTool::updateGlow() {
    // The glow is drawn by the container, around the tool.
    if (QWidget* container = parentWidget()) {
        // The parent's area around the tool is widened by twice the glow blur on each side, e.g.
        // blur 12 adds 24 px, so glow drawn outside the tool's box is refreshed too.
        const int reach = 2 * static_cast<int>(look.glowBlur);
        container->update(geometry().adjusted(-reach, -reach, reach, reach));
    }
}

// t is the fraction of the press duration elapsed; with no press, a zero duration, or t outside
// the open range 0..1, the scale is 1. Inside it, the elastic curve rises from 0, so the scale
// starts near 1 - pressShrink and springs back, overshooting past 1; e.g. pressShrink 0.12 just
// after a tap gives about 0.88.
double RoundTool::pressScale() const {
    if (!pressStartMicros) return 1;
    const double length = static_cast<double>(
        std::chrono::duration_cast<std::chrono::microseconds>(frames.duration(look.press)).count());
    if (length <= 0) return 1;
    const double t = static_cast<double>(frames.clock().nowMicros() - *pressStartMicros) / length;
    if (t <= 0 || t >= 1) return 1;
    return 1 - look.pressShrink * (1 - elasticOut().valueForProgress(t));
}

// Two blends: enabledness moves from the disabled fill to the normal fill, then activeness moves
// that towards the accent; e.g. enabled (1) and halfway active (0.5) give the midpoint of fill and
// accent.
QColor RoundTool::fillColour() const {
    const std::int64_t now = frames.clock().nowMicros();
    const QColor idle = mix(look.disabledFill, look.fill, enabledness.valueAt(now));
    return mix(idle, accent(), activeness.valueAt(now));
}

// The same two-step blend as fillColour, ending at the active icon colour.
QColor RoundTool::iconColour() const {
    const std::int64_t now = frames.clock().nowMicros();
    const QColor idle = mix(look.disabledIcon, look.icon, enabledness.valueAt(now));
    return mix(idle, look.activeIcon, activeness.valueAt(now));
}

double RoundTool::glowAmount() const {
    return activeness.valueAt(frames.clock().nowMicros());
}

QRectF RoundTool::circleGeometry() const {
    return circleBox();
}

QColor RoundTool::labelColour() const {
    // Switches at once with isActive instead of following the fade.
    return isActive ? accent() : look.label.colour;
}

QColor RoundTool::badgeColour() const {
    return isEnabled() ? look.badgeFill : look.disabledBadgeFill;
}

QStringList RoundTool::labelLines() const {
    return lines;
}

// The width is the diameter; the height depends on whether the label is shown.
QSize RoundTool::sizeHint() const {
    return {size, heightWith(showsLabel)};
}

// Each line as tall as its shaped text, so a script drawn from a taller fallback font keeps its
// marks below the line.
int RoundTool::heightWith(bool label) const {
    // Diameter plus ceil(labelGap + sum of line heights); e.g. diameter 56, gap 4 and lines of
    // 17.2 and 17.2 give 56 + ceil(38.4) = 95. No label, or no lines, gives just the diameter.
    if (!label || lineHeights.empty()) return size;
    double height = look.labelGap;
    for (const double line : lineHeights) height += line;
    return size + static_cast<int>(std::ceil(height));
}

void RoundTool::setLabelShown(bool shown) {
    if (shown == showsLabel) return;
    showsLabel = shown;
    updateGeometry();
    update();
}

QRectF RoundTool::circleBox() const {
    // Centred horizontally in the widget and flush with its top, leaving the label area below.
    return QRectF((width() - size) / 2.0, 0, size, size);
}

void RoundTool::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleBox();

    // Fill, pressed ink, icon and focus ring are scaled about the circle's centre by pressScale;
    // the badge and label are drawn after restore, unscaled.
    painter.save();
    const double scale = pressScale();
    painter.translate(circle.center());
    painter.scale(scale, scale);
    painter.translate(-circle.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour());
    painter.drawEllipse(circle);
    // While held down, a pressed-ink circle is laid over the fill.
    if (isDown()) {
        painter.setBrush(theme::colours::pressedInk);
        painter.drawEllipse(circle);
    }
    // The icon size is the diameter times the style's fraction, rounded; e.g. 56 × 0.5 gives 28.
    const int iconSize = static_cast<int>(std::lround(size * look.iconFraction));
    painter.setFont(iconFont(iconSize));
    painter.setPen(iconColour());
    drawIcon(painter, circle, glyph, layoutDirection());
    // A 2 px pen on a circle inset by 1 px keeps the whole ring inside the circle's edge.
    if (hasFocus()) {
        painter.setPen(QPen(look.icon, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
    painter.restore();

    if (badge) paintBadge(painter, circle);

    if (showsLabel && !lines.isEmpty()) {
        const QFont font = fontFor(look.label);
        painter.setFont(font);
        painter.setPen(labelColour());
        // Lines stack from the circle's bottom plus the gap, each in a band as tall as its
        // measured height.
        double y = circle.bottom() + look.labelGap;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double height = lineHeights[static_cast<std::size_t>(i)];
            painter.drawText(QRectF(0, y, width(), height), Qt::AlignHCenter | Qt::AlignTop, lines[i]);
            y += height;
        }
    }
}

void RoundTool::paintBadge(QPainter& painter, const QRectF& circle) const {
    const QFont font = fontFor(look.badgeText);
    const QFontMetricsF metrics(font);
    // The height is the text's line height plus the border width, and the width is at least that
    // height, so a short count makes a circle and a longer one a pill; a radius of half the height
    // rounds both ends.
    const double height = metrics.height() + look.badgeBorderWidth;
    const double badgeWidth = std::max(height, metrics.horizontalAdvance(*badge) + 2 * look.badgePaddingX);
    // Its top-right corner lies beyond the circle's box by the badge's outside distance.
    const QRectF box(circle.right() + look.badgeOutside - badgeWidth, circle.top() - look.badgeOutside,
                     badgeWidth, height);
    painter.setPen(QPen(look.badgeBorder, look.badgeBorderWidth));
    painter.setBrush(badgeColour());
    painter.drawRoundedRect(box, height / 2, height / 2);
    painter.setFont(font);
    painter.setPen(look.badgeText.colour);
    painter.drawText(box, Qt::AlignCenter, *badge);
}

// A glow of 0.01 or less draws nothing, so a finished fade leaves no trace. The circle is moved
// into the container's coordinates by the tool's position; the image side is the circle plus the
// spread on both sides, with the shadow's margin around it, and 255 × glowAlpha × amount is passed
// to translucent, e.g. 0.5 and 0.6 give 76. It takes the same press scale as the circle.
void paintRoundToolGlow(QPainter& painter, const RoundTool& tool, const RoundToolStyle& look) {
    const double amount = tool.glowAmount();
    if (amount <= 0.01) return;
    const QRectF circle = tool.circleGeometry().translated(tool.pos());
    const int blur = static_cast<int>(std::lround(look.glowBlur));
    const int side = static_cast<int>(std::lround(circle.width() + 2 * look.glowSpread));
    const QImage glow =
        SoftShadow::of(QSize(side, side), side / 2, blur,
                       translucent(tool.accent(), static_cast<int>(255 * look.glowAlpha * amount)));
    const int margin = SoftShadow::margin(blur);
    const double scale = tool.pressScale();
    painter.save();
    painter.translate(circle.center());
    painter.scale(scale, scale);
    painter.drawImage(QPointF(-side / 2.0 - margin, -side / 2.0 - margin), glow);
    painter.restore();
}

}  // namespace tinterra

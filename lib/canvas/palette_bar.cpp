/*
 * Draws a horizontally scrollable strip with one slot per palette colour and turns taps on chips
 * into selections on the PaintController. onCtrl watches the controller: a colour whose painted
 * count reaches its cell count gets a completion time in doneAt, after which its slot shrinks and
 * its chip changes by the palette_motion curves; a new selection restarts the raise animation and
 * scrolls its chip toward the middle. The ticker runs tick while anything moves, updating raised
 * values, the strip width and the scroll animation, and stops when all have settled. Slot
 * positions are summed again from slot widths on each query rather than stored.
 */
#include "canvas/palette_bar.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStaticText>
#include <QTextOption>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/build_theme.h"
#include "app/theme.h"
#include "canvas/palette_bar_accessible.h"
#include "canvas/palette_bar_motion.h"
#include "game/paint_controller.h"

namespace tinterra {
namespace {

using namespace palette_motion;

constexpr double kRingDegrees = 360;
constexpr int kQtDegree = 16;  // QPainter angles are in sixteenths of a degree

struct NumberLabel {
    QStaticText text;
    QFont font;
};

// A chip's number, laid out once per number and colour class for every bar of the process.
const NumberLabel& numberLabel(int number, bool dark, const PaletteBarStyle& look) {
    // Shared by every bar; the font comes from the look given when a key is first seen, and later
    // calls with that key return the stored label.
    static std::map<std::pair<int, bool>, NumberLabel> labels;
    const auto key = std::make_pair(number, dark);
    auto found = labels.find(key);
    if (found != labels.end()) return found->second;
    NumberLabel label;
    // Numbers below 10 use the number font, 10 and above the longNumber font.
    label.font = fontFor(number < 10 ? look.number : look.longNumber);
    label.text.setText(QString::number(number));
    label.text.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    label.text.setTextOption(option);
    // Laying the text out once here spares drawStaticText from doing it on every paint.
    label.text.prepare(QTransform(), label.font);
    return labels.emplace(key, std::move(label)).first->second;
}

QColor alphaScaled(QColor colour, double factor) {
    // Clamped so factors above 1 cannot push the alpha past full.
    colour.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return colour;
}

// A disc blurred by a Gaussian of `sigma`, drawn as a radial gradient of its edge profile.
void paintGlow(QPainter& painter, QPointF centre, double radius, double sigma, QColor colour) {
    painter.setPen(Qt::NoPen);
    // A blur under half a pixel is drawn as a plain disc.
    if (sigma < 0.5) {
        painter.setBrush(colour);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    // The gradient reaches three sigmas past the edge, where coverage is 0.5·erfc(3/√2), about
    // 0.0013.
    const double outer = radius + 3 * sigma;
    QRadialGradient gradient(centre, outer);
    constexpr int stops = 10;
    for (int stop = 0; stop <= stops; ++stop) {
        const double t = static_cast<double>(stop) / stops;
        // Coverage is 0.5 at the disc edge and near 1 inside: at the centre, with radius 10 and
        // sigma 2, erfc(-3.54) is about 2, giving about 1.
        const double coverage = 0.5 * std::erfc((t * outer - radius) / (sigma * std::sqrt(2.0)));
        gradient.setColorAt(t, alphaScaled(colour, coverage));
    }
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
}

}  // namespace

PaletteBar::PaletteBar(PaintController& controller, FrameSource& frameSource, QWidget* parent,
                       PaletteBarStyle style)
    : QWidget(parent),
      ctrl(controller),
      frames(frameSource),
      look(style),
      ticker(frameSource, [this](auto) { tick(); }),
      messages(GameLocalizations::english()),
      createdMicros(frameSource.clock().nowMicros()),
      lastSelected(controller.selected()) {
    installPaletteBarAccessibility();
    // The strip runs left to right in every language, so it never takes the parent's direction.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const std::size_t colours = ctrl.cellsPerColour().size();
    doneAt.resize(colours);
    raised.assign(colours, 0);
    // Colours already complete at construction get a completion time, so onCtrl never bursts them.
    for (std::size_t colour = 0; colour < colours; ++colour)
        if (ctrl.paintedPerColour()[colour] >= ctrl.cellsPerColour()[colour]) doneAt[colour] = longAgoMs;
    if (lastSelected >= 0 && static_cast<std::size_t>(lastSelected) < colours)
        raised[static_cast<std::size_t>(lastSelected)] = 1;
    shownWidth = contentWidth();
    connect(&ctrl, &PaintController::changed, this, &PaletteBar::onCtrl);
}

PaletteBar::~PaletteBar() {
    ticker.dispose();
}

void PaletteBar::setLocalizations(GameLocalizations localizations) {
    messages = std::move(localizations);
}

double PaletteBar::nowMs() const {
    // Milliseconds since construction, kept small so doubles stay precise.
    return static_cast<double>(frames.clock().nowMicros() - createdMicros) / 1000.0;
}

double PaletteBar::slotWidth(int colour) const {
    const std::optional<double>& done = doneAt.at(static_cast<std::size_t>(colour));
    if (!done) return look.slotWidth;
    // A completed slot's width follows collapsedSlotFraction of the seconds since it completed.
    return look.slotWidth * collapsedSlotFraction((nowMs() - *done) / 1000.0);
}

double PaletteBar::contentWidth() const {
    double width = 2 * look.edgeSpace;
    for (std::size_t colour = 0; colour < doneAt.size(); ++colour)
        width += slotWidth(static_cast<int>(colour));
    return width;
}

double PaletteBar::chipX(int colour) const {
    double x = look.edgeSpace;
    for (int before = 0; before < colour; ++before) x += slotWidth(before);
    return x + slotWidth(colour) / 2;
}

// contentX is in strip coordinates, widget x plus position; a completed slot yields nullopt even
// while it still has width.
std::optional<int> PaletteBar::colourAt(double contentX) const {
    double start = look.edgeSpace;
    for (std::size_t colour = 0; colour < doneAt.size(); ++colour) {
        const double width = slotWidth(static_cast<int>(colour));
        if (contentX >= start && contentX < start + width) {
            if (doneAt[colour]) return std::nullopt;
            return static_cast<int>(colour);
        }
        start += width;
    }
    return std::nullopt;
}

double PaletteBar::maxScrollOffset() const {
    return std::max(0.0, shownWidth - width());
}

QString PaletteBar::chipLabel(int colour) const {
    return messages.text("common.palette_a11y", {{"number", colour + 1}});
}

QRectF PaletteBar::chipButtonRect(int colour) const {
    const QSizeF size = look.accessibleChip;
    // Subtracting position turns the strip coordinate into a widget coordinate.
    const QPointF centre(chipX(colour) - position, height() / 2.0);
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

std::vector<int> PaletteBar::unfinishedColours() const {
    std::vector<int> colours;
    for (std::size_t colour = 0; colour < doneAt.size(); ++colour)
        if (!doneAt[colour]) colours.push_back(static_cast<int>(colour));
    return colours;
}

void PaletteBar::selectColour(int colour) {
    // Out-of-range and completed colours are ignored.
    if (colour < 0 || static_cast<std::size_t>(colour) >= doneAt.size() || isDone(colour)) return;
    ctrl.select(colour);
}

std::optional<QPointF> PaletteBar::chipCentreGlobal(int colour) const {
    if (!isVisible()) return std::nullopt;
    return mapToGlobal(QPointF(chipX(colour) - position, look.burstY));
}

QColor PaletteBar::chipColour(int colour) const {
    return QColor::fromRgb(ctrl.picture().argbAt(static_cast<std::size_t>(colour)));
}

void PaletteBar::onCtrl() {
    const double now = nowMs();
    bool changed = false;
    bool completed = false;
    for (std::size_t colour = 0; colour < doneAt.size(); ++colour) {
        // Colours already marked, or still unpainted somewhere, are skipped.
        if (doneAt[colour] || ctrl.paintedPerColour()[colour] < ctrl.cellsPerColour()[colour]) continue;
        // Read before marking, so the centre uses the slot at its full width.
        const std::optional<QPointF> centre = chipCentreGlobal(static_cast<int>(colour));
        doneAt[colour] = now;
        changed = completed = true;
        // chipCentreGlobal is nullopt while the bar is hidden, so no burst is reported then.
        if (centre && onChipBurst) onChipBurst(*centre, chipColour(static_cast<int>(colour)));
    }
    if (ctrl.selected() != lastSelected) {
        lastSelected = ctrl.selected();
        raiseStartMs = now;
        scrollToSelected();
        changed = true;
    }
    if (changed) startTicker();
    // Completion changes unfinishedColours, so assistive tools are told the children were
    // reordered.
    if (completed && QAccessible::isActive()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    update();
}

void PaletteBar::startTicker() {
    if (!ticker.isActive()) ticker.start();
}

void PaletteBar::tick() {
    const double now = nowMs();
    const double sinceSelection = (now - raiseStartMs) / 1000.0;
    bool alive = false;
    for (std::size_t colour = 0; colour < raised.size(); ++colour) {
        const double target = static_cast<int>(colour) == lastSelected ? 1.0 : 0.0;
        // Within 0.001 of its target a chip snaps there and counts as settled.
        if (std::abs(raised[colour] - target) <= 0.001) {
            raised[colour] = target;  // close enough to rest where it belongs
            continue;
        }
        alive = true;
        // Past raiseSeconds every chip snaps; before that the selected one follows chipRise and
        // the others chipFall, all timed from the same selection.
        if (sinceSelection > raiseSeconds)
            raised[colour] = target;
        else
            raised[colour] = target == 1.0 ? chipRise(sinceSelection) : chipFall(sinceSelection);
    }
    // Recent completions keep the ticker running for completionMs.
    for (const std::optional<double>& done : doneAt)
        if (done && now - *done < completionMs) alive = true;

    const double width = contentWidth();
    // The 0.1 pixel threshold avoids a layout pass for tiny width changes.
    if (std::abs(width - shownWidth) > 0.1) {
        shownWidth = width;
        updateGeometry();
        // During a drag or a scroll animation the offset is left alone so the rubber band and
        // animation keep control.
        if (!pressed && !scrollAnimating) setPosition(std::clamp(position, 0.0, maxScrollOffset()));
    }
    if (scrollAnimating) {
        const std::int64_t micros = frames.clock().nowMicros();
        setPosition(scrolling.valueAt(micros));
        scrollAnimating = scrolling.runningAt(micros);
        alive = alive || scrollAnimating;
    }
    update();
    // The ticker stops only when no raise, completion or scroll is running; onCtrl and scrollTo
    // start it again.
    if (!alive) ticker.stop();
}

void PaletteBar::scrollToSelected() {
    if (lastSelected < 0 || static_cast<std::size_t>(lastSelected) >= doneAt.size()) return;
    // Centres the chip: a chip at 500 in a 300-pixel bar gives 350, clamped to the scroll range.
    const double target = std::clamp(chipX(lastSelected) - width() / 2.0, 0.0, maxScrollOffset());
    if (target == position && !scrollAnimating) return;
    scrollTo(target, look.scrollDuration, look.scrollCurve);
}

void PaletteBar::scrollTo(double offset, std::chrono::milliseconds duration, QEasingCurve::Type curve) {
    // Starts from the current offset, so a new scroll picks up from wherever one in progress had
    // got to.
    scrolling.jumpTo(position);
    scrolling.animateTo(offset, frames.clock().nowMicros(), duration, QEasingCurve(curve));
    scrollAnimating = true;
    startTicker();
}

void PaletteBar::setPosition(double offset) {
    // An unchanged offset causes no repaint.
    if (offset == position) return;
    position = offset;
    update();
}

QSize PaletteBar::sizeHint() const {
    // The hint asks for the whole strip; minimumSizeHint allows width 0, and the strip then
    // scrolls.
    return {static_cast<int>(std::ceil(shownWidth)), look.height};
}

QSize PaletteBar::minimumSizeHint() const {
    return {0, look.height};
}

void PaletteBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!scrollAnimating) setPosition(std::clamp(position, 0.0, maxScrollOffset()));
}

void PaletteBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show scrolls to the selected chip.
    if (scrolledOnce) return;
    scrolledOnce = true;
    scrollToSelected();
}

void PaletteBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed = true;
    dragging = false;
    pressPoint = event->position();
    dragStartOffset = position;
    // A press stops any running scroll so the strip stays under the pointer.
    scrollAnimating = false;
}

void PaletteBar::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed) return;
    const double moved = event->position().x() - pressPoint.x();
    // Within dragSlop the press can still be a tap.
    if (!dragging && std::abs(moved) <= look.dragSlop) return;
    dragging = true;
    // Past either end the strip follows the finger with resistance, and springs back on release.
    const double raw = dragStartOffset - moved;
    const double inRange = std::clamp(raw, 0.0, maxScrollOffset());
    // Only the overshoot is scaled: a raw offset of -40 shows at -40 times rubberBandFactor.
    setPosition(inRange + (raw - inRange) * theme::scrolling::rubberBandFactor);
}

void PaletteBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed) return;
    pressed = false;
    if (dragging) {
        dragging = false;
        const double inRange = std::clamp(position, 0.0, maxScrollOffset());
        // A drag let go past either end springs back over settleDuration.
        if (inRange != position)
            scrollTo(inRange, theme::scrolling::settleDuration, theme::scrolling::settleCurve);
        return;
    }
    // A tap selects by where it was pressed, plus the scroll offset to reach strip coordinates.
    if (const std::optional<int> colour = colourAt(pressPoint.x() + position)) selectColour(*colour);
}

void PaletteBar::wheelEvent(QWheelEvent* event) {
    const QPointF delta = !event->pixelDelta().isNull()
                              ? QPointF(event->pixelDelta())
                              : QPointF(event->angleDelta()) / 120.0 * theme::scrolling::wheelStep;
    // Horizontal movement is preferred; a vertical wheel scrolls the strip as well.
    const double along = delta.x() != 0 ? delta.x() : delta.y();
    scrollAnimating = false;
    setPosition(std::clamp(position - along, 0.0, maxScrollOffset()));
    event->accept();
}

void PaletteBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Chips are drawn in strip coordinates; the transform is reset before the veil covers the
    // visible bar.
    painter.translate(-position, 0);
    double start = look.edgeSpace;
    for (std::size_t colour = 0; colour < doneAt.size(); ++colour) {
        const double width = slotWidth(static_cast<int>(colour));
        paintChip(painter, static_cast<int>(colour), start, width);
        start += width;
    }
    painter.resetTransform();
    // While the eraser is the tool a veil covers every chip.
    if (ctrl.tool() == Tool::eraser) painter.fillRect(rect(), look.eraserVeil);
}

void PaletteBar::paintChip(QPainter& painter, int colour, double slotStart, double width) const {
    // Slots under 2 pixels wide are not drawn.
    if (width < 2) return;
    const auto index = static_cast<std::size_t>(colour);
    const QColor chip = chipColour(colour);
    const double r = raised[index];
    ChipLook shape;
    // Unfinished chips use ChipLook's defaults.
    if (doneAt[index]) shape = completedChipLook((nowMs() - *doneAt[index]) / 1000.0);
    const double o = shape.opacity;
    if (shape.scale <= 0.02) return;

    painter.save();
    // raised lifts the chip by raiseLift times r, so a half-raised chip is half lifted.
    painter.translate(slotStart + width / 2, height() / 2.0 + look.restDrop - look.raiseLift * r);
    painter.scale(shape.scale, shape.scale);

    if (r > 0.01)
        paintGlow(painter, look.glowOffset, look.glowRadius, look.glowSigma * r,
                  alphaScaled(chip, look.glowAlpha * r));

    painter.setBrush(Qt::NoBrush);
    QPen ring(alphaScaled(look.light, look.trackAlpha * o), look.ringStroke);
    painter.setPen(ring);
    painter.drawEllipse(QPointF(0, 0), look.ringRadius, look.ringRadius);
    const int total = ctrl.cellsPerColour()[index];
    // A colour with no cells shows a full ring.
    const double fraction = total == 0 ? 1.0 : static_cast<double>(ctrl.paintedPerColour()[index]) / total;
    if (fraction > 0) {
        ring.setColor(alphaScaled(look.light, (look.arcAlpha + look.arcAlphaRaised * r) * o));
        ring.setCapStyle(Qt::RoundCap);
        painter.setPen(ring);
        const QRectF box(-look.ringRadius, -look.ringRadius, 2 * look.ringRadius, 2 * look.ringRadius);
        // From the top, clockwise (Qt's positive angles run counter-clockwise).
        painter.drawArc(box, 90 * kQtDegree,
                        -static_cast<int>(std::lround(fraction * kRingDegrees * kQtDegree)));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(alphaScaled(chip, o));
    painter.drawEllipse(QPointF(0, 0), look.chipRadius, look.chipRadius);
    // Chips that contrast too little with the backdrop get a light rim.
    if (contrastRatio(chip, look.backdrop) < look.rimBelowContrast) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(alphaScaled(look.light, look.rimAlpha * o), look.rimStroke));
        const double rim = look.chipRadius + look.rimStroke / 2;
        painter.drawEllipse(QPointF(0, 0), rim, rim);
        painter.setPen(Qt::NoPen);
    }

    QRadialGradient shine(look.shineCentre, look.shineRadius);
    shine.setColorAt(0, alphaScaled(look.light, look.shineAlpha * o));
    shine.setColorAt(1, alphaScaled(look.light, 0));
    painter.setBrush(shine);
    painter.drawEllipse(look.shineCentre, look.shineRadius, look.shineRadius);

    if (r > 0.01) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(alphaScaled(look.light, r), look.selectionStroke));
        painter.drawEllipse(QPointF(0, 0), look.selectionRadius, look.selectionRadius);
    }

    // Chips brighter than darkNumberAbove get dark numbers, the others light ones.
    const bool dark = relativeLuminance(chip) > look.darkNumberAbove;
    const NumberLabel& label = numberLabel(colour + 1, dark, look);
    painter.setFont(label.font);
    painter.setPen(dark ? look.darkNumber : look.light);
    const QSizeF size = label.text.size();
    painter.drawStaticText(QPointF(-size.width() / 2, -size.height() / 2), label.text);
    painter.restore();
}

}  // namespace tinterra

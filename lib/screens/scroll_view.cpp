/*
 * Implements ScrollView, which tracks a clamped offset (position) and an overscroll (stretch);
 * place() turns both into the content's geometry. Input arrives through wheelEvent and through an
 * application-wide event filter that sees presses, moves and releases on the view and every
 * descendant. A move past the slop claims the drag, and dragTo rubber-bands past the ends. On
 * release the view either starts a refresh or springs the stretch back to zero through the ticker,
 * settling and tick(). Vertical views also own a RefreshIndicator whose arc follows the stretch
 * and spins while the asynchronous refresh runs.
 */
#include "screens/scroll_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

#include "app/theme.h"
#include "platform/clock.h"
#include "platform/owner_guard.h"

namespace tinterra {

namespace {

using namespace theme::scrolling;

std::int64_t nowMicros(const FrameSource& frames) {
    return frames.clock().nowMicros();
}

// The stretch shown for a drag of `distance` past an end: it grows ever slower and never
// reaches the length of the view.
double rubberBand(double distance, double length) {
    // A zero-length view gives no stretch, which also avoids dividing by zero.
    if (length <= 0) return 0;
    // When distance * factor equals the length, the result is (1 - 1/2) * length, half the view.
    // Larger drags only approach the full length.
    return (1 - 1 / (distance * rubberBandFactor / length + 1)) * length;
}

}  // namespace

// The turning arc over the top of a list being pulled or refreshing.
class RefreshIndicator : public QWidget {
public:
    RefreshIndicator(FrameSource& frames, QWidget* parent)
        : QWidget(parent), ticker(frames, [this](std::chrono::microseconds elapsed) {
              // The ticker reports the time elapsed since it started; paintEvent turns that into
              // the arc's rotation.
              turned = elapsed;
              update();
          }) {
        // Presses pass through the indicator to the content beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(indicatorSize + 2 * indicatorMargin, indicatorSize + 2 * indicatorMargin);
        hide();
    }

    // `pull` 0..1 draws that much of the arc; spinning turns it until stopped.
    void setPull(double fraction) {
        pull = std::clamp(fraction, 0.0, 1.0);
        update();
    }
    void setSpinning(bool spin) {
        if (spin)
            ticker.start();
        else
            ticker.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(indicatorMargin, indicatorMargin, indicatorSize, indicatorSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(indicatorSurface);
        painter.drawEllipse(disc);
        QPen pen(indicatorColour, indicatorStroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF arc = disc.adjusted(indicatorInset, indicatorInset, -indicatorInset, -indicatorInset);
        const double seconds = std::chrono::duration<double>(turned).count();
        // While spinning, the arc turns one full revolution a second at a fixed 270°. While
        // pulling, both the start and the span follow pull; for example, 0.5 starts at -45° and
        // spans 150°.
        const double startDegrees = ticker.isActive() ? 90 - seconds * 360 : 90 - pull * 270;
        const double spanDegrees = ticker.isActive() ? 270 : pull * 300;
        // QPainter angles are in sixteenths of a degree, counted counter-clockwise from three
        // o'clock, so the negative span draws clockwise.
        painter.drawArc(arc, static_cast<int>(startDegrees * 16), static_cast<int>(-spanDegrees * 16));
    }

private:
    FrameTicker ticker;
    std::chrono::microseconds turned{0};
    double pull = 0;
};

ScrollView::ScrollView(Qt::Orientation direction, FrameSource& frameSource, QWidget* parent)
    : QWidget(parent), axis(direction), frames(frameSource), ticker(frameSource, [this](auto) { tick(); }) {
    setAttribute(Qt::WA_NoSystemBackground);
    // The filter is installed on the whole application so presses on child buttons are seen before
    // those buttons handle them; the destructor removes it.
    qApp->installEventFilter(this);
    // Only vertical views get an indicator, and the refresh paths test for it before doing
    // anything.
    if (axis == Qt::Vertical) indicator = new RefreshIndicator(frames, this);
}

ScrollView::~ScrollView() {
    qApp->removeEventFilter(this);
}

void ScrollView::setContent(QWidget* content) {
    // The old content is deleted because the view owns it, and offset and stretch start again from
    // zero.
    delete body;
    body = content;
    position = 0;
    stretch = 0;
    if (!body) return;
    body->setParent(this);
    // Filtering the content catches its LayoutRequest, so a change in its length re-clamps the
    // offset.
    body->installEventFilter(this);
    body->show();
    // The indicator is raised so it stays above the newly added content.
    if (indicator) indicator->raise();
    place();
}

double ScrollView::contentLength() const {
    if (!body) return 0;
    if (axis == Qt::Vertical)
        return body->hasHeightForWidth() ? body->heightForWidth(width()) : body->sizeHint().height();
    return body->sizeHint().width();
}

double ScrollView::maxOffset() const {
    return std::max(0.0, contentLength() - viewLength());
}

void ScrollView::scrollTo(double target) {
    const double clamped = std::clamp(target, 0.0, maxOffset());
    if (clamped == position && stretch == 0) return;
    position = clamped;
    stretch = 0;
    place();
    emit offsetChanged(position);
}

void ScrollView::place() {
    if (!body) return;
    // The content is made at least as long as the view, so short content still fills it and can be
    // pulled either way.
    const int length = static_cast<int>(std::ceil(std::max(contentLength(), viewLength())));
    // The shift is stretch minus offset. For example, an offset of 120 places the content at -120,
    // and a stretch of 30 at the top places it at +30.
    const int shift = static_cast<int>(std::lround(stretch - position));
    if (axis == Qt::Vertical)
        body->setGeometry(0, shift, width(), length);
    else if (mirrored())
        body->setGeometry(width() - length - shift, 0, length, height());  // starts at its right end
    else
        body->setGeometry(shift, 0, length, height());
    if (indicator) {
        // While refreshing, the indicator is held at refreshHold whatever the stretch; a negative
        // stretch, past the end, hides it.
        const double shown = refreshing ? refreshHold : std::max(0.0, stretch);
        indicator->setVisible(shown > 0);
        indicator->setPull(shown / refreshThreshold);
        // The y position is the shown distance minus the indicator's height, so it slides down
        // from above the top as the pull grows.
        indicator->move((width() - indicator->width()) / 2,
                        static_cast<int>(shown) - indicator->height() + indicatorMargin);
    }
}

void ScrollView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) place();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can shrink the maximum offset, so the offset is clamped before placing.
    position = std::clamp(position, 0.0, maxOffset());
    place();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    // Trackpads give pixels; a wheel gives eighths of a degree, one notch being three lines.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    double delta;
    if (axis == Qt::Vertical) {
        // An angle of 120 is one notch, so it maps to wheelStep pixels.
        delta = !pixels.isNull() ? pixels.y() : angle.y() / 120.0 * wheelStep;
    } else {
        const bool shifted = event->modifiers() & Qt::ShiftModifier;
        const int horizontal = !pixels.isNull() ? pixels.x() : angle.x();
        const int vertical = !pixels.isNull() ? pixels.y() : angle.y();
        // A sideways list takes a vertical wheel only with Shift held; otherwise raw is 0 and the
        // event goes on to an outer list.
        const int raw = horizontal != 0 ? horizontal : (shifted ? vertical : 0);
        delta = pixels.isNull() ? raw / 120.0 * wheelStep : raw;
        if (mirrored()) delta = -delta;
    }
    // Positive delta moves toward the start, so a delta that points past an end where the list
    // already sits is left for a parent.
    if (delta == 0 || (delta > 0 && position <= 0) || (delta < 0 && position >= maxOffset())) {
        event->ignore();  // an outer list may take it
        return;
    }
    scrollTo(position - delta);
    event->accept();
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body && event->type() == QEvent::LayoutRequest) {
        // The event is not consumed, so the content still processes its own layout.
        position = std::clamp(position, 0.0, maxOffset());
        place();
        return false;
    }
    return handlesMouse(watched, event);
}

namespace {
// The one list that a drag moves, so nested lists of the other axis leave it alone.
QPointer<ScrollView> dragOwner;
}  // namespace

bool ScrollView::handlesMouse(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Every ScrollView sees every mouse event through the application filter, so each view keeps
    // only events on itself or its descendants.
    if (!target || (target != this && !isAncestorOf(target))) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF point = mouse->globalPosition();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        // Only the innermost widget's press counts once; the event passes on to parents as well.
        if (pressed && pressTarget && pressTarget != target && target->isAncestorOf(pressTarget))
            return false;
        pressed = true;
        dragging = false;
        pressPoint = point;
        // pressTarget is a QPointer, so it becomes null if that widget is deleted during the
        // press.
        pressTarget = target;
        // The press is not consumed, so the widget under it still shows its pressed state.
        return false;
    }
    if (!pressed) return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) return false;
        const QPointF moved = point - pressPoint;
        if (!dragging) {
            // A drag is claimed only while no other view owns one and the movement along the axis
            // exceeds both the slop and the movement across. For example, a vertical view given
            // (3, 10) claims it, while a nested horizontal view sees 3 along and declines.
            if (dragOwner || std::abs(along(moved)) <= dragSlop ||
                std::abs(along(moved)) <= std::abs(across(moved)))
                return false;
            dragging = true;
            dragOwner = this;
            // Restarting from the claiming point stops the content from jumping by the slop. The
            // start offset is position minus stretch, so an existing overscroll counts as offset
            // past the start.
            pressPoint = point;
            dragStartOffset = position - stretch;
            // Any running spring-back stops so the finger takes over the stretch.
            ticker.stop();
        }
        // The raw offset is the start minus the movement along the axis; mirrored lists invert the
        // sign because they start at their right end.
        dragTo(dragStartOffset - (mirrored() ? -1 : 1) * along(point - pressPoint));
        // Moves during a drag are consumed, so children see no hover or drag of their own.
        return true;
    }
    // Release.
    pressed = false;
    if (!dragging) return false;
    dragging = false;
    // Clearing the claim lets any view take the next drag.
    dragOwner = nullptr;
    // The pressed button sees its release far outside, so the drag never counts as a tap.
    if (pressTarget && pressTarget != this) {
        QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                            mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(pressTarget, &outside);
    }
    release();
    return true;
}

void ScrollView::dragTo(double raw) {
    const double end = maxOffset();
    // Past the start the stretch is positive and past the end it is negative, both damped by
    // rubberBand against the view's length.
    if (raw < 0) {
        position = 0;
        stretch = rubberBand(-raw, viewLength());
    } else if (raw > end) {
        position = end;
        stretch = -rubberBand(raw - end, viewLength());
    } else {
        position = raw;
        stretch = 0;
    }
    place();
    // The signal fires even when only the stretch changed and the offset stayed put.
    emit offsetChanged(position);
}

void ScrollView::release() {
    // A refresh starts only in a view with an indicator and a handler, when none is running and
    // the pull has reached the threshold; otherwise the stretch springs back.
    if (indicator && onRefresh && !refreshing && stretch >= refreshThreshold) {
        refresh();
        return;
    }
    settle(0);
}

void ScrollView::settle(double target) {
    if (stretch == target) return;
    // The animation starts from the current stretch, which may have been left mid-drag.
    settling.jumpTo(stretch);
    settling.animateTo(target, nowMicros(frames), frames.duration(settleDuration), QEasingCurve(settleCurve));
    ticker.start();
}

void ScrollView::tick() {
    const std::int64_t now = nowMicros(frames);
    stretch = settling.valueAt(now);
    // The ticker stops once the animation ends, and the final frame is still placed.
    if (!settling.runningAt(now)) ticker.stop();
    place();
}

void ScrollView::refresh() {
    // Repeated calls while a refresh runs are ignored.
    if (!onRefresh || refreshing || !indicator) return;
    refreshing = true;
    indicator->setSpinning(true);
    // The content is held open at refreshHold so the spinning indicator stays visible.
    settle(refreshHold);
    runGuarded(this, [](QPointer<ScrollView> self) -> GuardedTask {
        try {
            auto running = self->onRefresh();
            co_await std::move(running);
        } catch (...) {
            // The refresh reports its own failures; the list only stops turning.
        }
        // These lines run whether the refresh finished or threw, so the spinner always stops and
        // the list springs back.
        self->refreshing = false;
        self->indicator->setSpinning(false);
        self->settle(0);
    });
}

}  // namespace tinterra

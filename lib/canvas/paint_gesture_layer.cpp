/*
 * Turns touch, stylus, mouse, wheel and native trackpad events into calls on onDown, onMove and
 * onUp, which share one list of pointers in arrival order and decide between painting and moving
 * the view. A lone painting pointer arms a delayed stroke start; a second finger, a non-primary
 * mouse button or a trackpad stream ends any stroke and drives the ViewTransform through
 * gestureStart, gestureUpdate and gestureEnd. Strokes reach the PaintController as one strokeStart
 * followed by strokeMove segments in cell coordinates. After each view change saveViewWhenSettled
 * waits until the view stops animating before calling onViewSettled.
 */
#include "canvas/paint_gesture_layer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "analytics/gameplay_counters.h"
#include "app/theme.h"
#include "game/paint_controller.h"
#include "game/view_transform.h"
#include "state/local_clock.h"

namespace tinterra {
namespace {

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A mouse wheel reports eighths of a degree, 120 to a notch; a notch scrolls this many pixels.
QPointF wheelPixels(const QWheelEvent& event) {
    // Precise devices report pixels directly, and those are used unchanged.
    if (!event.pixelDelta().isNull()) return QPointF(event.pixelDelta());
    // One notch, an angleDelta of 120, gives exactly one wheelStep.
    return QPointF(event.angleDelta()) / 120.0 * theme::scrolling::wheelStep;
}

}  // namespace

PaintGestureLayer::PaintGestureLayer(PaintController& controller, ViewTransform& viewTransform,
                                     GameplayCounters& gameplayCounters, LocalClock& timeSource,
                                     QWidget* grid, QWidget* parent)
    : QWidget(parent), ctrl(controller), counters(gameplayCounters), clock(timeSource), child(grid) {
    // Without this attribute the widget is sent no touch events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (child) {
        child->setParent(this);
        // The layer takes every pointer event over the grid, so the grid must not catch any.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // resizeEvent keeps the child matched to the layer afterwards.
        child->setGeometry(rect());
    }
    // On the first call the QPointer is still null, so setView skips the disconnect.
    setView(viewTransform);
}

PaintGestureLayer::~PaintGestureLayer() {
    startTimer.reset();
}

void PaintGestureLayer::setView(ViewTransform& viewTransform) {
    // Only this layer's connections are dropped, so the old transform no longer reaches
    // onViewTick.
    if (view) disconnect(view, nullptr, this, nullptr);
    view = &viewTransform;
    connect(view, &ViewTransform::changed, this, &PaintGestureLayer::onViewTick);
}

void PaintGestureLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child) child->setGeometry(rect());
}

std::int64_t PaintGestureLayer::nowMs() const {
    return clock.now().toMSecsSinceEpoch();
}

// The returned address points into the vector and is invalid once a pointer is added or erased.
PaintGestureLayer::Pointer* PaintGestureLayer::find(PointerId pointer) {
    const auto found =
        std::find_if(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == pointer; });
    return found == pointers.end() ? nullptr : &*found;
}

bool PaintGestureLayer::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            // Fingers on a trackpad arrive as scroll and native gestures instead.
            if (touch->device() && touch->device()->type() == QInputDevice::DeviceType::TouchPad) break;
            touchEvent(touch);
            return true;
        }
#if QT_CONFIG(tabletevent)
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            tabletEvent(static_cast<QTabletEvent*>(event));
            return true;
#endif
        case QEvent::NativeGesture:
            nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
            return true;
        default:
            break;
    }
    return QWidget::event(event);
}

void PaintGestureLayer::touchEvent(QTouchEvent* event) {
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        // The touch pointers are copied first because onUp erases from pointers, which the loop
        // would otherwise be walking.
        std::vector<Pointer> fingers;
        std::copy_if(pointers.begin(), pointers.end(), std::back_inserter(fingers),
                     [](const Pointer& p) { return p.id.kind == PointerKind::touch; });
        // cancel=true clears the double-tap memory and keeps a waiting tap from painting on
        // release.
        for (const Pointer& finger : fingers) onUp(finger.id, finger.position, true);
        return;
    }
    for (const QEventPoint& point : event->points()) {
        // Pairing the kind with the id keeps finger 0 apart from the mouse and stylus, which also
        // use id 0.
        const PointerId id{PointerKind::touch, point.id()};
        switch (point.state()) {
            case QEventPoint::State::Pressed:
                onDown(id, point.position(), false);
                break;
            case QEventPoint::State::Updated:
                onMove(id, point.position());
                break;
            case QEventPoint::State::Released:
                onUp(id, point.position(), false);
                break;
            default:
                break;
        }
    }
}

#if QT_CONFIG(tabletevent)
void PaintGestureLayer::tabletEvent(QTabletEvent* event) {
    // Accepted, so the toolkit makes no mouse events of the stylus as well.
    event->accept();
    const PointerId stylus{PointerKind::stylus, 0};
    switch (event->type()) {
        case QEvent::TabletPress:
            // A second press while the stylus is already down adds no second pointer.
            if (!find(stylus)) onDown(stylus, event->position(), false);
            break;
        case QEvent::TabletMove:
            onMove(stylus, event->position());
            break;
        case QEvent::TabletRelease:
            // The stylus counts as lifted only when no button remains held.
            if (event->buttons() == Qt::NoButton) onUp(stylus, event->position(), false);
            break;
        default:
            break;
    }
}
#endif

void PaintGestureLayer::mousePressEvent(QMouseEvent* event) {
    // Touch and stylus input is handled as such, not again as the mouse the toolkit makes of it.
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    const PointerId mouse{PointerKind::mouse, 0};
    // A further button pressed while one is held changes nothing: the gesture goes on as it began.
    if (find(mouse)) return;
    // panButtons is true whenever the held button is not the left one alone, so a right or middle
    // press pans.
    onDown(mouse, event->position(), event->buttons() != Qt::LeftButton);
}

void PaintGestureLayer::mouseMoveEvent(QMouseEvent* event) {
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    onMove({PointerKind::mouse, 0}, event->position());
}

void PaintGestureLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    // As for the stylus, the pointer ends only when every button is up.
    if (event->buttons() == Qt::NoButton) onUp({PointerKind::mouse, 0}, event->position(), false);
}

void PaintGestureLayer::wheelEvent(QWheelEvent* event) {
    // Taken here in every case, so that nothing around the grid scrolls as well.
    event->accept();
    const QPointF position = event->position();
    switch (event->phase()) {
        case Qt::ScrollBegin:
        case Qt::ScrollUpdate:
            // A trackpad's two-finger scroll pans; it never zooms.
            if (!(trackpadStreams & scrollStream)) trackpadStart(scrollStream, position);
            // trackpadPan is a running total added to the position, so two updates of 10 pixels
            // move the focal point to +10 and then +20, panning 10 each time.
            trackpadPan += wheelPixels(*event);
            trackpadUpdate(position);
            return;
        case Qt::ScrollEnd:
            if (trackpadStreams & scrollStream) trackpadEnd(scrollStream);
            return;
        case Qt::ScrollMomentum:
            return;  // the view has no fling
        case Qt::NoScrollPhase:
            break;
    }
    if (!event->pixelDelta().isNull()) {
        // A precise scroll without phases: one pan step of its own.
        trackpadStart(scrollStream, position);
        trackpadPan += wheelPixels(*event);
        trackpadUpdate(position);
        trackpadEnd(scrollStream);
        return;
    }
    if (event->angleDelta().y() == 0) return;  // sideways wheels do not zoom
    // Scrolling down makes this positive and the zoom factor below 1; scrolling 400 pixels gives
    // exp(-1), about 0.37.
    onWheelZoom(position, -wheelPixels(*event).y());
}

void PaintGestureLayer::nativeGestureEvent(QNativeGestureEvent* event) {
    event->accept();
    const QPointF position = event->position();
    switch (event->gestureType()) {
        case Qt::ZoomNativeGesture:
            if (!(trackpadStreams & zoomStream)) trackpadStart(zoomStream, position);
            // Each event's value is a relative step, so 0.1 grows the running scale by 10 percent.
            trackpadScale *= 1 + event->value();
            trackpadUpdate(position);
            break;
        case Qt::PanNativeGesture:
            // A native pan joins the zoom stream, so it makes one gesture with a pinch under way.
            if (!(trackpadStreams & zoomStream)) trackpadStart(zoomStream, position);
            trackpadPan += event->delta();
            trackpadUpdate(position);
            break;
        case Qt::EndNativeGesture:
            if (trackpadStreams & zoomStream) trackpadEnd(zoomStream);
            break;
        default:
            break;
    }
}

// A finger's second tap may land a little off. A mouse paints neighbouring cells in quick clicks,
// so only a second click on the same cell, hardly moved, is a double click.
bool PaintGestureLayer::isDoubleTap(PointerKind kind, QPointF position, std::int64_t now) const {
    // Taps 250 ms apart can pair; at 300 ms or more they no longer do.
    if (!lastTapPosition || now - lastTapMs >= doubleTapWindow.count()) return false;
    // For touch and stylus only the distance counts, under 28 pixels, whatever cells the taps land
    // on.
    if (kind != PointerKind::mouse) return distance(position, *lastTapPosition) < doubleTapDistance;
    const auto cellOf = [this](QPointF point) {
        const QPointF cell = view->toCell(point);
        return QPoint(int(std::floor(cell.x())), int(std::floor(cell.y())));
    };
    return cellOf(position) == cellOf(*lastTapPosition) &&
           distance(position, *lastTapPosition) <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

void PaintGestureLayer::onDown(PointerId pointer, QPointF position, bool panButtons) {
    // Every pointer is recorded, even one that only joins; the list's size decides its role.
    pointers.push_back({pointer, position});
    // A pan button makes a view gesture on its own, without a second pointer.
    if (pointer.kind == PointerKind::mouse && panButtons) {
        counters.action(CountControl::move);
        endStroke();
        panPointer = pointer;
        viewGesture = true;
        lastFocal = position;
        view->gestureStart();
        return;
    }
    if (pointers.size() == 1) {
        const std::int64_t now = nowMs();
        if (isDoubleTap(pointer.kind, position, now)) {
            counters.action(CountControl::move);
            // Clearing the tap memory keeps a third tap from pairing with the second as another
            // double tap.
            lastTapPosition.reset();
            lastTapMs = 0;
            endStroke();
            view->toggleZoomAt(position);
            // The toggle may animate, so the save waits for the view to settle.
            saveViewWhenSettled();
            return;
        }
        lastTapMs = now;
        lastTapPosition = position;
        strokePointer = pointer;
        downPosition = position;
        stroking = false;
        // Any start still pending from an earlier press is dropped.
        startTimer.reset();
        // A stylus cannot be the start of a pinch, so it paints at once.
        if (pointer.kind == PointerKind::stylus) {
            beginStroke(position);
            return;
        }
        // The delayed start checks that the same single pointer is still down and no stroke began,
        // so a second finger arriving within the wait becomes a pinch with nothing painted.
        startTimer = clock.callAfter(strokeDelay, [this] {
            startTimer.reset();
            if (pointers.size() == 1 && strokePointer && pointers.front().id == *strokePointer && !stroking)
                beginStroke(pointers.front().position);
        });
        return;
    }
    // Only the second pointer opens the pinch; a third is recorded but later moves use just the
    // first two.
    if (pointers.size() == 2) {
        counters.action(CountControl::move);
        endStroke();
        lastTapPosition.reset();
        viewGesture = true;
        view->gestureStart();
        const QPointF a = pointers[0].position;
        const QPointF b = pointers[1].position;
        lastFocal = (a + b) / 2;
        lastPinchDistance = distance(a, b);
    }
}

void PaintGestureLayer::onMove(PointerId pointer, QPointF position) {
    Pointer* moved = find(pointer);
    if (!moved) return;
    counters.input(false);
    moved->position = position;

    if (viewGesture) {
        // A mouse pan, or one finger left after a pinch, moves the view by its own travel at
        // factor 1.
        if ((panPointer && *panPointer == pointer) || pointers.size() < 2) {
            view->gestureUpdate(position, lastFocal.value_or(position), 1);
            lastFocal = position;
            return;
        }
        const QPointF a = pointers[0].position;
        const QPointF b = pointers[1].position;
        const QPointF focal = (a + b) / 2;
        const double spread = distance(a, b);
        // The factor is the ratio of spreads: fingers going from 100 to 120 pixels apart give 1.2.
        // An unknown spread, or one under 1 pixel, gives 1 instead.
        const double factor = lastPinchDistance && *lastPinchDistance >= 1 ? spread / *lastPinchDistance : 1;
        view->gestureUpdate(focal, lastFocal.value_or(focal), factor);
        lastFocal = focal;
        lastPinchDistance = spread;
        return;
    }

    if (!strokePointer || !(*strokePointer == pointer)) return;
    if (!stroking) {
        // Moves within 4 pixels of the press keep waiting for the timer.
        if (!downPosition || distance(position, *downPosition) <= moveSlop) return;
        // Moving on before the wait is over: the stroke starts where the press was, so its first
        // cell is painted too.
        lastTapPosition.reset();
        beginStroke(*downPosition);
        // beginStroke refuses while a view gesture runs, and then nothing is painted.
        if (!stroking) return;
    }
    // Once past the slop the press can no longer be the first half of a double tap.
    if (lastTapPosition && downPosition && distance(position, *downPosition) > moveSlop)
        lastTapPosition.reset();
    const QPointF cell = view->toCell(position);
    // The first move after a start runs from the start cell; after that each segment runs from the
    // previous position.
    const QPointF from = lastCell.value_or(cell);
    ctrl.strokeMove(from.x(), from.y(), cell.x(), cell.y());
    lastCell = cell;
}

void PaintGestureLayer::onUp(PointerId pointer, QPointF position, bool cancel) {
    if (cancel) {
        lastTapPosition.reset();
        lastTapMs = 0;
    }
    const auto found =
        std::find_if(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == pointer; });
    if (found == pointers.end()) return;
    pointers.erase(found);

    if (viewGesture) {
        // The gesture continues while any pointer remains; with the spread reset, the next pinch
        // update uses factor 1.
        if (!pointers.empty()) {
            // The fingers left go on panning from where they are, without a jump.
            lastFocal = pointers.front().position;
            lastPinchDistance.reset();
            return;
        }
        // The last pointer up ends the gesture and clears its focal, spread and pan pointer.
        viewGesture = false;
        lastFocal.reset();
        lastPinchDistance.reset();
        panPointer.reset();
        view->gestureEnd();
        saveViewWhenSettled();
        return;
    }

    // Pointers other than the painting one end without touching the stroke.
    if (!strokePointer || !(*strokePointer == pointer)) return;
    // A tap shorter than the wait paints its cell on release.
    if (!cancel && !stroking && startTimer) beginStroke(downPosition.value_or(position));
    endStroke();
}

void PaintGestureLayer::onWheelZoom(QPointF position, double scrolledPixels) {
    counters.action(CountControl::move);
    // Scrolling down zooms out, about the pointer.
    const double factor = std::exp(-wheelZoomRate * scrolledPixels);
    view->gestureStart();
    view->gestureUpdate(position, position, factor);
    panPointer.reset();
    view->gestureEnd();
    saveViewWhenSettled();
}

void PaintGestureLayer::trackpadStart(TrackpadStream stream, QPointF position) {
    // Only the first stream to start opens the view gesture; a second one only adds its bit.
    if (trackpadStreams == 0) {
        counters.action(CountControl::move);
        endStroke();
        // Pan and scale are measured from the start of this gesture.
        trackpadPan = {};
        trackpadScale = 1;
        lastPanZoomScale = 1;
        lastFocal = position;
        view->gestureStart();
    }
    trackpadStreams |= stream;
}

void PaintGestureLayer::trackpadUpdate(QPointF position) {
    counters.input(false);
    const QPointF focal = position + trackpadPan;
    // The scale is passed as the change since the last update: running scales 1.1 then 1.21 pass
    // 1.1 each time.
    view->gestureUpdate(focal, lastFocal.value_or(focal), trackpadScale / lastPanZoomScale);
    lastPanZoomScale = trackpadScale;
    lastFocal = focal;
}

void PaintGestureLayer::trackpadEnd(TrackpadStream stream) {
    // The view gesture ends only when both streams have ended.
    trackpadStreams &= ~static_cast<unsigned>(stream);
    if (trackpadStreams != 0) return;
    lastFocal.reset();
    view->gestureEnd();
    saveViewWhenSettled();
}

void PaintGestureLayer::beginStroke(QPointF position) {
    startTimer.reset();
    // No stroke starts during a view gesture, and a running stroke is not started twice.
    if (stroking || viewGesture) return;
    stroking = true;
    const QPointF cell = view->toCell(position);
    lastCell = cell;
    // floor maps -0.5 to cell -1, where truncation would give 0.
    ctrl.strokeStart(static_cast<int>(std::floor(cell.x())), static_cast<int>(std::floor(cell.y())));
}

void PaintGestureLayer::endStroke() {
    startTimer.reset();
    if (stroking) {
        stroking = false;
        // onStrokeEnd runs only for a stroke that began; a pending start that never fired calls
        // nothing.
        if (onStrokeEnd) onStrokeEnd();
    }
    strokePointer.reset();
    lastCell.reset();
}

void PaintGestureLayer::saveViewWhenSettled() {
    // While the view animates, onViewTick finishes the save once it stops.
    waitingForSettle = view->isAnimating();
    if (!waitingForSettle && onViewSettled) onViewSettled();
}

void PaintGestureLayer::onViewTick() {
    // changed fires on every view tick; only the first one after the animation ends reports the
    // view settled.
    if (!waitingForSettle || view->isAnimating()) return;
    waitingForSettle = false;
    if (onViewSettled) onViewSettled();
}

}  // namespace tinterra

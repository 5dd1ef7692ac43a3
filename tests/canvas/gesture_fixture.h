#pragma once

#include <QApplication>
#include <QDateTime>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <set>
#include <string>

#include "analytics/gameplay_counters.h"
#include "canvas/paint_gesture_layer.h"
#include "game/paint_controller.h"
#include "game/view_transform.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "state/local_clock.h"

namespace tinterra::test {

// A 10 x 10 picture, colour 0 on the left half and colour 1 on the right, painted through a
// shown 300 x 300 gesture layer. Times are by hand: the layer's wall clock (taps, the stroke's
// wait), the view's frames and the counters' clock. Counting is on, with an attempt started.
struct GestureFixture {
    static constexpr int side = 300;

    ManualLocalClock wallClock{QDateTime(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC)};
    ManualClock frameClock;
    FrameSource frames{frameClock, FrameSource::Driver::manual};
    std::int64_t countsNow = 1'000'000;
    GameplayCounters counters = GameplayCounters::offline([this] { return countsNow; });
    PaintController ctrl;
    ViewTransform view;
    PaintGestureLayer layer;
    int strokeEnds = 0;
    int viewSettles = 0;
    QTest::QTouchEventWidgetSequence fingers = QTest::touchEvent(&layer, touchScreen(), false);

    GestureFixture();
    ~GestureFixture();

    // The layer's point over a cell point (column, row in fractional cells).
    QPoint at(double column, double row) const { return view.toScreen({column, row}).toPoint(); }
    QPoint centreOf(int column, int row) const { return at(column + 0.5, row + 0.5); }

    void wait(int ms) { wallClock.advance(std::chrono::milliseconds(ms)); }
    // Frames until the view stops animating (a few seconds at most).
    void settleView();
    // Zooms in by `factor` about the viewport centre, within the limits, so that pans can move.
    void zoomIn(double factor);

    std::set<int> paintedCells() const;
    // "control_use" rows for the "move" control, summed over stages.
    std::int64_t moveCount();
    // Whether the attempt has had its first action: any input counts.
    bool acted() { return counters.attemptStage() != CountStage::started; }

    // Mouse, through QTest (positions are whole pixels).
    void mousePress(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&layer, button, {}, p);
    }
    void mouseMove(QPoint p) { QTest::mouseMove(&layer, p); }
    void mouseRelease(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(&layer, button, {}, p);
    }
    void click(QPoint p, int heldMs = 30) {
        mousePress(p);
        wait(heldMs);
        mouseRelease(p);
    }

    // Touch, through the window like a touch screen's events. One sequence for the whole story,
    // so that fingers left out of a step stay where they were; each step ends with commit().
    static QPointingDevice* touchScreen();
    QTest::QTouchEventWidgetSequence& touch() { return fingers; }
    void touchCancel();

    // Stylus, trackpad and wheel events, constructed and sent.
    void stylus(QEvent::Type type, QPointF p, Qt::MouseButtons buttons);
    void wheel(QPointF p, QPoint angleDelta, QPoint pixelDelta = {},
               Qt::ScrollPhase phase = Qt::NoScrollPhase);
    void nativeGesture(Qt::NativeGestureType type, QPointF p, double value = 0, QPointF delta = {});
};

}  // namespace tinterra::test

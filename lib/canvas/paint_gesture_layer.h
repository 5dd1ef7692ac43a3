#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QNativeGestureEvent;
class QTabletEvent;
class QTouchEvent;
class QWheelEvent;

namespace tinterra {

class GameplayCounters;
class LocalClock;
class PaintController;
class ScheduledCall;
class ViewTransform;

// Lies over the grid and turns pointer input into strokes and view changes. One finger, the
// primary mouse button or a stylus paints: the stroke starts after a short wait (at once for a
// stylus), when the pointer moves 4 pixels, or on release for a quick tap. Two fingers pinch and
// pan; a mouse drag with another button pans; the mouse wheel zooms about the pointer; trackpad
// pinches and two-finger scrolls zoom and pan; a double tap (for a mouse, a double click on one
// cell) toggles the zoom. The grid widget
// given as `child` fills the layer and sees no pointer input of its own.
class PaintGestureLayer : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds strokeDelay{70};
    static constexpr std::chrono::milliseconds doubleTapWindow{300};
    static constexpr double doubleTapDistance = 28;
    static constexpr double moveSlop = 4;            // pixels a press may move and still wait
    static constexpr double wheelZoomRate = 0.0025;  // per pixel scrolled

    PaintGestureLayer(PaintController& ctrl, ViewTransform& view, GameplayCounters& counters,
                      LocalClock& clock, QWidget* child = nullptr, QWidget* parent = nullptr);
    ~PaintGestureLayer() override;

    // Moves the layer onto another view transform.
    void setView(ViewTransform& view);

    // A started stroke ended; the paint screen saves.
    std::function<void()> onStrokeEnd;
    // The view came to rest after a view gesture; the paint screen saves with the view.
    std::function<void()> onViewSettled;

    bool isStroking() const { return stroking; }
    bool inViewGesture() const { return viewGesture; }
    bool strokePending() const { return startTimer != nullptr; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class PointerKind { touch, mouse, stylus };
    struct PointerId {
        PointerKind kind;
        int id;
        bool operator==(const PointerId&) const = default;
    };
    struct Pointer {
        PointerId id;
        QPointF position;
    };

    void touchEvent(QTouchEvent* event);
#if QT_CONFIG(tabletevent)  // a Qt built without tablet support has no stylus events
    void tabletEvent(QTabletEvent* event) override;
#endif
    void nativeGestureEvent(QNativeGestureEvent* event);

    bool isDoubleTap(PointerKind kind, QPointF position, std::int64_t now) const;
    void onDown(PointerId pointer, QPointF position, bool panButtons);
    void onMove(PointerId pointer, QPointF position);
    void onUp(PointerId pointer, QPointF position, bool cancel);
    void onWheelZoom(QPointF position, double scrolledPixels);

    // Trackpad pan and pinch arrive as two streams (scroll phases and native zoom gestures) that
    // make one view gesture while either runs.
    enum TrackpadStream : unsigned { scrollStream = 1, zoomStream = 2 };
    void trackpadStart(TrackpadStream stream, QPointF position);
    void trackpadUpdate(QPointF position);
    void trackpadEnd(TrackpadStream stream);

    void beginStroke(QPointF position);
    void endStroke();
    void saveViewWhenSettled();
    void onViewTick();

    std::int64_t nowMs() const;
    Pointer* find(PointerId pointer);

    PaintController& ctrl;
    QPointer<ViewTransform> view;
    GameplayCounters& counters;
    LocalClock& clock;
    QWidget* child;

    std::vector<Pointer> pointers;  // in order of arrival
    std::optional<PointerId> strokePointer;
    std::optional<QPointF> downPosition;
    std::optional<QPointF> lastCell;
    bool stroking = false;
    std::unique_ptr<ScheduledCall> startTimer;
    bool viewGesture = false;
    std::optional<QPointF> lastFocal;
    std::optional<double> lastPinchDistance;
    bool waitingForSettle = false;
    std::optional<PointerId> panPointer;
    unsigned trackpadStreams = 0;
    QPointF trackpadPan;
    double trackpadScale = 1;
    double lastPanZoomScale = 1;
    std::int64_t lastTapMs = 0;
    std::optional<QPointF> lastTapPosition;
};

}  // namespace tinterra

#pragma once

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/animated_value.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class RefreshIndicator;

// A list that scrolls along one axis by wheel and by dragging anywhere on it (also on its
// buttons: a drag never becomes a tap). Dragging past either end stretches with resistance and
// springs back on release, also when the content is shorter than the view. A vertical view may
// refresh: pulling down past the threshold and letting go runs the refresh while an indicator
// turns at the top.
class ScrollView : public QWidget {
    Q_OBJECT

public:
    ScrollView(Qt::Orientation axis, FrameSource& frames, QWidget* parent = nullptr);
    ~ScrollView() override;

    // The content, as wide (or, horizontally, as high) as the view; its length along the axis is
    // its height for the view's width, else its size hint. The view owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return body; }

    double offset() const { return position; }
    double maxOffset() const;
    // How far the content is stretched past an end: positive past the start.
    double overscroll() const { return stretch; }
    void scrollTo(double offset);

    using Refresh = std::function<QCoro::Task<void>()>;
    void setOnRefresh(Refresh refresh) { onRefresh = std::move(refresh); }
    bool isRefreshing() const { return refreshing; }
    // What letting go of a long enough pull does: shows the indicator and runs the refresh.
    void refresh();

    static constexpr double dragSlop = 8;

signals:
    void offsetChanged(double offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double along(QPointF point) const { return axis == Qt::Vertical ? point.y() : point.x(); }
    double across(QPointF point) const { return axis == Qt::Vertical ? point.x() : point.y(); }
    // A sideways list in a right-to-left language starts at its right end.
    bool mirrored() const { return axis == Qt::Horizontal && layoutDirection() == Qt::RightToLeft; }
    double viewLength() const { return axis == Qt::Vertical ? height() : width(); }
    double contentLength() const;
    bool handlesMouse(QObject* watched, QEvent* event);
    void dragTo(double rawOffset);
    void release();
    void settle(double target);
    void tick();
    void place();

    Qt::Orientation axis;
    FrameSource& frames;
    FrameTicker ticker;
    QWidget* body = nullptr;
    RefreshIndicator* indicator = nullptr;
    double position = 0;
    double stretch = 0;
    AnimatedValue settling;
    bool pressed = false;
    bool dragging = false;
    QPointF pressPoint;
    double dragStartOffset = 0;
    QPointer<QWidget> pressTarget;
    Refresh onRefresh;
    bool refreshing = false;
};

}  // namespace tinterra

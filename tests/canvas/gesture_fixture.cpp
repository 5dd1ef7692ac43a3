/*
 * Sets up the GestureFixture and sends it input. The constructor loads a 10 x 10 two-colour
 * picture and turns counting on with an attempt started. It also hooks the layer's stroke-end and
 * view-settled callbacks to counters and shows the 300 x 300 layer. The stylus, wheel, native
 * gesture and touch-cancel helpers build Qt events and send them straight to the layer. Pointing
 * devices are created once and kept for the whole process. settleView() drives the manual frame
 * clock until the view stops animating, and zoomIn() uses it so that a test starts from a settled
 * view.
 */
#include "gesture_fixture.h"

#include <QTouchEvent>

#include "game/test_pictures.h"

namespace tinterra::test {
namespace {

std::shared_ptr<const pixfmt::PixPicture> halves() {
    // Ten identical rows: columns 0 to 4 have colour 0 and columns 5 to 9 colour 1.
    return pictureFromRows(std::vector<std::string>(10, "0000011111"), 2);
}

// Devices live as long as the application, as the toolkit's own do.
const QPointingDevice* stylusDevice() {
    // Created on first use and never deleted, so every test reuses this one stylus, with pressure
    // among its capabilities.
    static const auto* device = new QPointingDevice(
        "test stylus", 7001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return device;
}

const QPointingDevice* touchpadDevice() {
    static const auto* device =
        new QPointingDevice("test touchpad", 7002, QInputDevice::DeviceType::TouchPad,
                            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
    return device;
}

}  // namespace

GestureFixture::GestureFixture()
    : ctrl(counters, halves()), view(10, 10, frames), layer(ctrl, view, counters, wallClock) {
    // Consent, open and start come before any input. The drain then takes away the rows the setup
    // produced.
    counters.setConsent(true);
    counters.open("picture-chick-01");
    counters.start();
    counters.drain();
    // The tests read these counts to see how many strokes ended and how many times the view
    // settled.
    layer.onStrokeEnd = [this] { ++strokeEnds; };
    layer.onViewSettled = [this] { ++viewSettles; };
    layer.resize(side, side);
    layer.show();
    view.setViewport(QSizeF(side, side));
}

GestureFixture::~GestureFixture() {
    // Touch points the window still holds would leak into the next test's window.
    layer.hide();
}

void GestureFixture::settleView() {
    // Capped at 600 frames of 16 ms, about 9.6 s, so a view that never settles cannot hang the
    // test.
    for (int frame = 0; frame < 600 && view.isAnimating(); ++frame) {
        frameClock.advanceMs(16);
        frames.deliverFrame();
    }
}

void GestureFixture::zoomIn(double factor) {
    const QPointF centre(side / 2.0, side / 2.0);
    view.gestureStart();
    // Start and update at the centre with `factor` make a zoom about the middle of the viewport
    // with no pan.
    view.gestureUpdate(centre, centre, factor);
    view.gestureEnd();
    settleView();
}

std::set<int> GestureFixture::paintedCells() const {
    std::set<int> cells;
    // Returns the indices of the cells whose painted() entry is set, sorted by the set.
    for (std::size_t cell = 0; cell < ctrl.painted().size(); ++cell)
        if (ctrl.painted()[cell]) cells.insert(static_cast<int>(cell));
    return cells;
}

std::int64_t GestureFixture::moveCount() {
    std::int64_t moves = 0;
    // Each call drains the counters and sums `value` over the "control_use" rows for the "move"
    // control.
    for (const auto& row : counters.drain())
        if (row["measure"] == "control_use" && row["control"] == "move")
            moves += row["value"].get<std::int64_t>();
    return moves;
}

QPointingDevice* GestureFixture::touchScreen() {
    // Created once for the process, like the other devices, and shared with the `fingers`
    // sequence.
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

void GestureFixture::touchCancel() {
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
    QApplication::sendEvent(&layer, &cancel);
}

void GestureFixture::stylus(QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
    // Only presses and releases name the left button as the button that changed, while moves name
    // none. Pressure is 0.5 while any button is held and 0 otherwise.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, stylusDevice(), p, layer.mapToGlobal(p), buttons != Qt::NoButton ? 0.5 : 0, 0, 0,
                       0, 0, 0, Qt::NoModifier, button, buttons);
    QApplication::sendEvent(&layer, &event);
}

void GestureFixture::wheel(QPointF p, QPoint angleDelta, QPoint pixelDelta, Qt::ScrollPhase phase) {
    QWheelEvent event(p, layer.mapToGlobal(p), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, phase,
                      false);
    QApplication::sendEvent(&layer, &event);
}

void GestureFixture::nativeGesture(Qt::NativeGestureType type, QPointF p, double value, QPointF delta) {
    // A two-finger gesture on the touchpad device, with p as both the local and the scene
    // position.
    QNativeGestureEvent event(type, touchpadDevice(), 2, p, p, layer.mapToGlobal(p), value, delta);
    QApplication::sendEvent(&layer, &event);
}

}  // namespace tinterra::test

#include "qt_view.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tinterra::embedding {

std::unique_ptr<QtView> QtView::create(const QtEngine& engine, TinterraNativeWindow parent,
                                       QSize physicalSize) {
    std::unique_ptr<QtView> made(new QtView);
    made->hostWindow.reset(QWindow::fromWinId(static_cast<WId>(parent)));
    if (made->hostWindow == nullptr) return nullptr;

    auto* view = new QWidget(nullptr, Qt::FramelessWindowHint);
    made->view = view;
    view->setAttribute(Qt::WA_NativeWindow);
    view->winId();  // makes the native window, which moves into the host's
    view->windowHandle()->setParent(made->hostWindow.get());
    view->resize(physicalSize / view->windowHandle()->devicePixelRatio());
    engine.runEntry(view);
    return made;
}

QtView::~QtView() {
    if (!frameCallbacks.empty()) qApp->removeEventFilter(this);
    // The native window goes before the host's wrapper, which would otherwise take it along.
    delete view.data();
    hostWindow.reset();
}

TinterraNativeWindow QtView::nativeWindow() const {
    return static_cast<TinterraNativeWindow>(view->winId());
}

void QtView::forceRedraw() {
    if (!view->isVisible()) view->show();
    view->update();
    if (frameCallbacks.empty() || view->windowHandle()->isExposed()) return;
    // A hidden window gets no paint: the frame is drawn off screen instead, once the show and
    // the game's layout have been processed.
    QTimer::singleShot(0, this, [this] {
        if (!frameCallbacks.empty() && view && !view->windowHandle()->isExposed()) view->grab();
    });
}

// The game's widgets cover the view, which then paints nothing itself: a paint anywhere inside
// it makes the frame. The application's events are watched only while a frame is awaited.
void QtView::onNextFrame(std::function<void()> callback) {
    if (frameCallbacks.empty()) qApp->installEventFilter(this);
    frameCallbacks.push_back(std::move(callback));
}

bool QtView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !frameReportPending && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == view) {
        // The paint is still under way: the frame counts once it is done.
        frameReportPending = true;
        QTimer::singleShot(0, this, &QtView::frameDrawn);
    }
    return QObject::eventFilter(watched, event);
}

void QtView::frameDrawn() {
    frameReportPending = false;
    qApp->removeEventFilter(this);
    const auto callbacks = std::exchange(frameCallbacks, {});
    for (const auto& callback : callbacks) callback();
}

}  // namespace tinterra::embedding

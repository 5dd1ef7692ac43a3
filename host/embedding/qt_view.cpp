#include "qt_view.h"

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
    view->installEventFilter(made.get());
    engine.runEntry(view);
    return made;
}

QtView::~QtView() {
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

void QtView::onNextFrame(std::function<void()> callback) {
    frameCallbacks.push_back(std::move(callback));
}

bool QtView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view && event->type() == QEvent::Paint && !frameCallbacks.empty() && !frameReportPending) {
        // The paint is still under way: the frame counts once it is done.
        frameReportPending = true;
        QTimer::singleShot(0, this, &QtView::frameDrawn);
    }
    return QObject::eventFilter(watched, event);
}

void QtView::frameDrawn() {
    frameReportPending = false;
    const auto callbacks = std::exchange(frameCallbacks, {});
    for (const auto& callback : callbacks) callback();
}

}  // namespace tinterra::embedding

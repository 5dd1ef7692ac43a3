/*
 * Provides the modal layer shared by dialogs and sheets: a widget covering the anchor's whole
 * window that paints a scrim and holds a panel with scrolling content and an optional footer.
 * Subclasses give the panel's resting rectangle, its offset for a shown amount and whether it
 * fades. open() starts the presence animation and the frame ticker; every frame lays the layer out
 * again until the animation ends, and dismiss() plays it backwards, after which the layer deletes
 * itself. The host window's resizes and the content's layout requests lead back to relayout(), and
 * the application's focus changes go through followFocus() to keep the keys inside the topmost
 * layer.
 */
#include "overlays/modal_overlay.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/theme.h"

namespace tinterra {

namespace {

// The height a widget takes at `width`: its height-for-width when it has one, else its size hint,
// but never below its minimum size hint or minimum height; zero for a null widget.
int heightAt(QWidget* widget, int width) {
    if (!widget) return 0;
    const int wanted =
        widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max({wanted, widget->minimumSizeHint().height(), widget->minimumHeight()});
}

// The handle's radius is half of the bar's width less the 4 pixels of side margin (2 on each
// side), so its ends come out round.
QString scrollBarStyle() {
    using namespace theme;
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: %1px; margin: 4px 2px; }"
               "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 32px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
        .arg(metrics::scrollBarWidth)
        .arg(colours::outline.name())
        .arg((metrics::scrollBarWidth - 4) / 2);
}

}  // namespace

// The layer is a child of the anchor's window rather than of the anchor, so it covers the whole
// window; the anchor must not be null, and it is kept to take the focus back on dismissal.
ModalOverlay::ModalOverlay(QWidget* anchor, OverlayPanel::Shape shape, QWidget* content, QWidget* footer,
                           FrameSource& frames)
    : QWidget(anchor->window()),
      panelWidget(new OverlayPanel(shape, this)),
      contentWidget(content),
      footerWidget(footer),
      scroller(new QScrollArea(panelWidget)),
      hostWindow(anchor->window()),
      returnFocus(anchor),
      frameSource(frames),
      ticker(frames, [this](std::chrono::microseconds) { onFrame(); }) {
    using namespace theme::metrics;
    setLayoutDirection(anchor->layoutDirection());
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(panelWidget);
    // A dialog is padded on every side; a sheet leaves room for its handle on top, has no side
    // margins and is padded below.
    if (shape == OverlayPanel::Shape::dialog) {
        layout->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, dialogPadding);
    } else {
        layout->setContentsMargins(0, sheetHandleSpace, 0, sheetBottomPadding);
    }
    layout->setSpacing(dialogActionsGap);

    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->verticalScrollBar()->setStyleSheet(scrollBarStyle());
    scroller->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turned it on; the panel paints the surface
    // Watching the content and the footer lets their layout requests reach eventFilter, which
    // gives the panel a new height.
    content->installEventFilter(this);
    layout->addWidget(scroller, 1);
    if (footer) {
        layout->addWidget(footer);
        footer->installEventFilter(this);
    }
    hostWindow->installEventFilter(this);
}

ModalOverlay::~ModalOverlay() {
    // Deleting the content moves the focus, and this part of the layer is gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (hostWindow) hostWindow->removeEventFilter(this);
}

QWidget* ModalOverlay::panel() const {
    return panelWidget;
}

double ModalOverlay::shownAmount() const {
    return presence.valueAt(frameSource.clock().nowMicros());
}

// The search starts at the widget's parent; the result is null for a null widget or one with no
// layer above it.
ModalOverlay* ModalOverlay::of(const QWidget* widget) {
    for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(at)) return overlay;
    }
    return nullptr;
}

void ModalOverlay::open(QWidget* initialFocus) {
    using namespace theme;
    // While the panel fades in, relayout sets this effect's opacity from the shown amount; onFrame
    // removes the effect once the panel is fully in.
    if (fadesPanel()) {
        fade = new QGraphicsOpacityEffect(panelWidget);
        fade->setOpacity(0);
        panelWidget->setGraphicsEffect(fade);
    }
    presence.animateTo(1, frameSource.clock().nowMicros(), frameSource.duration(durations::overlayIn),
                       QEasingCurve(curves::overlayIn));
    ticker.start();
    relayout();
    raise();
    show();

    // Without an initial focus, the first tab-focusable control of the layer takes it.
    QWidget* target = initialFocus;
    if (!target) {
        const QList<QWidget*> controls = focusableControls();
        target = controls.isEmpty() ? nullptr : controls.first();
    }
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
        lastFocus = target;
    } else {
        // Nothing to focus: the layer itself takes the keys, so Escape still closes it.
        setFocus(Qt::OtherFocusReason);
    }
    // Connected only after the first focus is set, so that move does not go through followFocus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    // Once the content is laid out, scroll the first focused control into view.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (contentWidget->layout()) contentWidget->layout()->activate();
            // In the middle of the view, with what comes before and after it around.
            if (lastFocus && contentWidget->isAncestorOf(lastFocus)) {
                // For example, a 300-high viewport and a 40-high control give a margin of 130,
                // which centres the control.
                const int around = std::max(0, (scroller->viewport()->height() - lastFocus->height()) / 2);
                scroller->ensureWidgetVisible(lastFocus, 0, around);
            }
        },
        Qt::QueuedConnection);
}

void ModalOverlay::dismiss() {
    using namespace theme;
    // A second Escape or scrim click during the fade neither restarts it nor emits dismissed
    // again.
    if (dismissing) return;
    dismissing = true;
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Clicks go to the page again while the layer fades; its controls take no more input.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    restoreFocus();
    emit dismissed();
    // Dismissed before the fade-in ended, the panel still has its effect; otherwise a new one is
    // made, and the relayout in onFrame sets its opacity at once.
    if (fadesPanel() && !fade) {
        fade = new QGraphicsOpacityEffect(panelWidget);
        panelWidget->setGraphicsEffect(fade);
    }
    presence.animateTo(0, frameSource.clock().nowMicros(), frameSource.duration(durations::overlayOut),
                       QEasingCurve(curves::overlayOut));
    ticker.start();
    // Running one frame now applies the first step of the fade at once instead of waiting for the
    // ticker.
    onFrame();
}

// The focus goes back to the anchor only when the anchor can take it; otherwise focus left inside
// the layer is cleared so it does not stay on controls that are going away.
void ModalOverlay::restoreFocus() {
    QWidget* focused = QApplication::focusWidget();
    const bool focusInside = focused && (focused == this || isAncestorOf(focused));
    if (returnFocus && returnFocus->isVisible() && returnFocus->isEnabled()) {
        returnFocus->setFocus(Qt::OtherFocusReason);
    } else if (focusInside) {
        focused->clearFocus();
    }
}

// For example, margins of 24 at top and bottom, a content of 200, spacing 16 and a footer of 48
// give 24 + 24 + 200 + 16 + 48 = 312.
int ModalOverlay::naturalPanelHeight(int panelWidth) const {
    const QMargins margins = panelWidget->layout()->contentsMargins();
    const int innerWidth = panelWidth - margins.left() - margins.right();
    int height = margins.top() + margins.bottom() + heightAt(contentWidget, innerWidth);
    if (footerWidget) height += panelWidget->layout()->spacing() + heightAt(footerWidget, innerWidth);
    return height;
}

void ModalOverlay::relayout() {
    // Cleared first, so a layout request arriving during this relayout schedules another one.
    relayoutPending = false;
    if (!hostWindow) return;
    setGeometry(hostWindow->rect());
    const QRect resting = restingPanelRect(rect());
    const double amount = shownAmount();
    // Position and opacity both come from the same shown amount, so slide and fade stay in step.
    panelWidget->setGeometry(resting.translated(panelOffset(resting, amount)));
    if (fade) fade->setOpacity(amount);
    update();
}

// Many layout requests in one pass of the event loop become one queued relayout.
void ModalOverlay::scheduleRelayout() {
    if (relayoutPending) return;
    relayoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] { relayout(); }, Qt::QueuedConnection);
}

void ModalOverlay::onFrame() {
    const std::int64_t now = frameSource.clock().nowMicros();
    relayout();
    // While the animation runs, the frames go on; after it the ticker stops, and deleteLater
    // defers the deletion past this call, which may come from the ticker this layer owns.
    if (presence.runningAt(now)) return;
    ticker.stop();
    if (dismissing) {
        hide();
        deleteLater();
    } else if (fade) {
        // Fully in: draw the panel directly again.
        panelWidget->setGraphicsEffect(nullptr);
        fade = nullptr;
    }
}

bool ModalOverlay::isTopmost() const {
    if (!hostWindow) return false;
    const QObjectList& siblings = hostWindow->children();
    // raise() moves a widget to the end of its parent's children, so scanning from the back finds
    // the most recent layer that is not dismissing; only that one counts as topmost, which lets a
    // fading layer give way to the one below it.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        auto* overlay = qobject_cast<ModalOverlay*>(*it);
        if (overlay && !overlay->isDismissing()) return overlay == this;
    }
    return false;
}

QList<QWidget*> ModalOverlay::focusableControls() const {
    QList<QWidget*> controls;
    // The focus chain is a ring over the whole window; the layer's controls are somewhere on it.
    for (QWidget* at = nextInFocusChain(); at && at != this; at = at->nextInFocusChain()) {
        // Only the layer's own enabled controls, visible within it and taking Tab focus, are kept;
        // the loop ends when the ring comes back to the layer.
        if (!isAncestorOf(at) || !at->isEnabled() || !at->isVisibleTo(this)) continue;
        if (at->focusPolicy() & Qt::TabFocus) controls << at;
    }
    return controls;
}

void ModalOverlay::followFocus(QWidget* now) {
    // Focus in another window, and focus while another layer is above this one, is left alone.
    if (dismissing || !now || now->window() != window() || !isTopmost()) return;
    if (now == this || isAncestorOf(now)) {
        lastFocus = now;
        if (contentWidget->isAncestorOf(now)) scroller->ensureWidgetVisible(now);
        return;
    }
    // Focus went to the page under the layer: bring it back.
    QWidget* back = lastFocus;
    // When the last focused control is hidden, focus goes to the first control, or to the layer
    // itself so Escape still works.
    if (!back || !back->isVisible()) {
        const QList<QWidget*> controls = focusableControls();
        back = controls.isEmpty() ? this : controls.first();
    }
    back->setFocus(Qt::OtherFocusReason);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    const QList<QWidget*> controls = focusableControls();
    // Returning true every time keeps Tab from leaving the layer, even with nothing to focus.
    if (controls.isEmpty()) return true;
    const auto count = controls.size();
    const auto current = controls.indexOf(QApplication::focusWidget());
    qsizetype target = 0;
    if (current < 0) {
        target = next ? 0 : count - 1;
    } else {
        // With 3 controls, Tab from index 2 gives (2 + 1) % 3 = 0 and Shift+Tab from 0 gives (0 +
        // 2) % 3 = 2; focus outside the list starts at the first or the last.
        target = (current + (next ? 1 : count - 1)) % count;
    }
    QWidget* control = controls.at(target);
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (contentWidget->isAncestorOf(control)) scroller->ensureWidgetVisible(control);
    return true;
}

bool ModalOverlay::event(QEvent* event) {
    // Escape belongs to the layer even where the page has a shortcut on it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hostWindow && event->type() == QEvent::Resize) {
        // A resize lays the layer out at once, so it keeps covering the window without waiting a
        // pass.
        relayout();
    } else if ((watched == contentWidget || watched == footerWidget) &&
               event->type() == QEvent::LayoutRequest) {
        // The content changed what it shows: the panel may need another height.
        scheduleRelayout();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    // Presses inside the panel stop there; what arrives here fell on the scrim.
    pressOnScrim = !panelWidget->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool onScrim = !panelWidget->geometry().contains(event->position().toPoint());
    // Only a press and a release that both fall on the scrim dismiss, so a drag that starts in the
    // panel and ends outside leaves the layer open.
    if (pressOnScrim && onScrim) dismiss();
    pressOnScrim = false;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = theme::colours::scrim;
    // The scrim's alpha scales with the shown amount, clamped to 0..1, so it fades in and out with
    // the panel.
    scrim.setAlphaF(scrim.alphaF() * static_cast<float>(std::clamp(shownAmount(), 0.0, 1.0)));
    painter.fillRect(rect(), scrim);
}

}  // namespace tinterra

/*
 * Shows a passing message as a child of a window, at the bottom of the window or of a marked page
 * inside it. The constructor places the bar, fades it in and starts a single-shot timer; the
 * timeout or a press calls leave(), which fades it out, and onFrame() calls discard() once that
 * fade ends. Event filters on the window and the area place it again on resize and raise it again
 * when the window gains a child. showSnackBar() discards the window's current bars before making a
 * new one.
 */
#include "overlays/snack_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "app/text_layout.h"

namespace tinterra {

namespace {

constexpr const char* areaProperty = "tinterraSnackBarArea";

QFont snackFont() {
    return fontFor(theme::text::snackBar);
}

// The marked page around `anchor`, else its window.
QWidget* areaFor(QWidget* anchor) {
    // Walks up from the anchor itself, stopping before the window, so the nearest marked ancestor
    // wins; with none marked the window is used.
    for (QWidget* at = anchor; at && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(areaProperty).toBool()) return at;
    }
    return anchor->window();
}

QRect areaRect(QWidget* window, QWidget* area) {
    if (!area || area == window) return window->rect();
    // Mapped into window coordinates because the bar is a child of the window, not of the area.
    return {area->mapTo(window, QPoint(0, 0)), area->size()};
}

}  // namespace

SnackBar::SnackBar(QWidget* window, QWidget* messageArea, const QString& text, std::chrono::milliseconds stay,
                   FrameSource& frames)
    : QWidget(window),
      message(text),
      host(window),
      area(messageArea),
      frameSource(frames),
      ticker(frames, [this](std::chrono::microseconds) { onFrame(); }) {
    using namespace theme;
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text);
    setLayoutDirection(window->layoutDirection());
    stayTimer.setSingleShot(true);
    connect(&stayTimer, &QTimer::timeout, this, &SnackBar::leave);
    host->installEventFilter(this);
    if (area && area != host) area->installEventFilter(this);
    setGeometry(placement(areaRect(host, area), message, snackFont()));
    opacity.animateTo(1, frameSource.clock().nowMicros(), frameSource.duration(durations::snackBarFade),
                      QEasingCurve(curves::overlayIn));
    ticker.start();
    stayTimer.start(stay);
    raise();
    show();
}

SnackBar::~SnackBar() {
    if (host) host->removeEventFilter(this);
    if (area) area->removeEventFilter(this);
}

QRect SnackBar::placement(const QRect& area, const QString& text, const QFont& font) {
    using namespace theme::metrics;
    // With a 400-wide area and a margin of 16, the width is the smaller of snackBarMaxWidth and
    // 368; below snackBarMinWidth there is no room, reported as an empty rect.
    const int width = std::min(snackBarMaxWidth, area.width() - 2 * snackBarMargin);
    if (width < snackBarMinWidth) return {};
    const qreal textHeight = wrappedTextHeight(text, font, width - 2 * snackBarPaddingX, snackBarMaxLines);
    const int height = static_cast<int>(std::ceil(textHeight)) + 2 * snackBarPaddingY;
    // The margin is needed above and below; text too tall for the area also gives an empty rect.
    if (height + 2 * snackBarMargin > area.height()) return {};
    // Centred, with its bottom snackBarMargin above the area's edge; bottom() + 1 is that edge
    // because QRect's bottom is inclusive.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - snackBarMargin - height, width,
            height};
}

void SnackBar::discard() {
    // Set first so a later leave() does nothing and place() no longer shows the bar.
    leaving = true;
    stayTimer.stop();
    ticker.stop();
    if (host) host->removeEventFilter(this);
    if (area) area->removeEventFilter(this);
    hide();
    // Unparented so it stops drawing in the window and findChildren on the window no longer
    // returns it before deleteLater runs.
    setParent(nullptr);
    deleteLater();
}

void SnackBar::leave() {
    // A tap or the timer during the fade-out does not restart it.
    if (leaving) return;
    leaving = true;
    stayTimer.stop();
    opacity.animateTo(0, frameSource.clock().nowMicros(),
                      frameSource.duration(theme::durations::snackBarFade),
                      QEasingCurve(theme::curves::overlayOut));
    ticker.start();
}

void SnackBar::onFrame() {
    update();
    // The ticker runs only while the fade moves; once a fade-out ends the bar deletes itself.
    if (opacity.runningAt(frameSource.clock().nowMicros())) return;
    ticker.stop();
    if (leaving) discard();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == host || watched == area) && event->type() == QEvent::Resize) {
        place();
    } else if (watched == host && event->type() == QEvent::ChildAdded) {
        // Stay above layers opened after the message (a dialog over the page).
        QMetaObject::invokeMethod(
            this, [this] { raise(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBar::place() {
    if (!host) return;
    const QRect spot = placement(areaRect(host, area), message, snackFont());
    // Hidden while the area has no room; a later resize that makes room shows it again unless it
    // is leaving.
    if (spot.isEmpty()) {
        hide();
        return;
    }
    setGeometry(spot);
    if (!leaving) show();
}

void SnackBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    leave();
}

void SnackBar::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clamped so an easing curve that overshoots cannot give an opacity outside 0..1.
    painter.setOpacity(std::clamp(opacity.valueAt(frameSource.clock().nowMicros()), 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::snackBar);
    painter.drawRoundedRect(QRectF(rect()), metrics::snackBarRadius, metrics::snackBarRadius);
    painter.setPen(text::snackBar.colour);
    const QRectF textBox = QRectF(rect()).adjusted(metrics::snackBarPaddingX, metrics::snackBarPaddingY,
                                                   -metrics::snackBarPaddingX, -metrics::snackBarPaddingY);
    drawWrappedText(painter, textBox, message, snackFont(), metrics::snackBarMaxLines,
                    Qt::AlignLeading | Qt::AlignVCenter, layoutDirection());
}

bool showSnackBar(QWidget* anchor, FrameSource& frames, const QString& text, std::chrono::milliseconds stay) {
    if (!anchor) return false;
    QWidget* window = anchor->window();
    QWidget* area = areaFor(anchor);
    // Checked before discarding, so a message that does not fit leaves the current bar in place.
    if (SnackBar::placement(areaRect(window, area), text, snackFont()).isEmpty()) return false;
    // One bar per window: bars already there are removed at once, with no fade.
    for (SnackBar* shown : window->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly)) shown->discard();
    new SnackBar(window, area, text, stay, frames);
    return true;
}

void markSnackBarArea(QWidget* page) {
    if (page) page->setProperty(areaProperty, true);
}

}  // namespace tinterra

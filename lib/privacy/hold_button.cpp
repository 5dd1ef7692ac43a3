/*
 * A button driven by holds rather than clicks. Mouse, touch and Space/Enter input all go to
 * begin() and end(), which set the down state and emit holdStarted and holdEnded. The base class's
 * press and release handling is not called for this input, so it produces no clicked signal.
 * Outside code sets the fill through setProgress, and it is painted as a yellow band over a
 * pressed tint, growing from the leading edge. Focus adds a light ring.
 */
#include "privacy/hold_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>

#include "app/build_theme.h"
#include "app/theme.h"

namespace tinterra {

namespace {

// Space, Return and keypad Enter are the hold keys; the key handlers pass every other key on.
bool isHoldKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

HoldButton::HoldButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Needed for the Touch cases in event() to be delivered to this widget at all.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HoldButton::sizeHint() const {
    // Width is the label's advance in the large label font plus padding on both sides, so a 100 px
    // label with padding 24 gives 148 px; height is the theme's fixed filled-button height.
    const QFontMetrics metrics(fontFor(theme::text::labelLarge));
    return {metrics.horizontalAdvance(text()) + 2 * theme::metrics::filledButtonPadding,
            theme::metrics::filledButtonHeight};
}

void HoldButton::setProgress(double amount) {
    // Out-of-range values are clamped, so 1.3 draws as full and -0.2 as empty; an unchanged value
    // skips the repaint.
    amount = std::clamp(amount, 0.0, 1.0);
    if (amount == filled) return;
    filled = amount;
    update();
}

void HoldButton::begin() {
    // Neither begin nor end checks the current state, so repeated input emits the signal again;
    // HoldGate::start ignores a start while a hold runs.
    setDown(true);
    emit holdStarted();
}

void HoldButton::end() {
    setDown(false);
    emit holdEnded();
}

bool HoldButton::event(QEvent* event) {
    switch (event->type()) {
        // Accepting the override makes Qt deliver the key as an ordinary key press to this widget.
        case QEvent::ShortcutOverride:
            // Space and Enter hold this button even where the page has shortcuts on them.
            if (isHoldKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::TouchBegin:
            // Accepting TouchBegin is what lets the later TouchUpdate and TouchEnd events of this
            // touch reach the widget.
            event->accept();
            begin();
            return true;
        case QEvent::TouchUpdate: {
            event->accept();
            // The hold ends when a finger lifts; a further finger going down only starts one
            // when none is running (the hold ignores a start while it runs).
            const auto* touch = static_cast<QTouchEvent*>(event);
            bool lifted = false;
            bool added = false;
            // Every point is scanned before deciding, so a lift wins over a new press in the same
            // event: lifting one of two fingers ends the hold.
            for (const QEventPoint& point : touch->points()) {
                lifted = lifted || point.state() == QEventPoint::Released;
                added = added || point.state() == QEventPoint::Pressed;
            }
            if (lifted) {
                end();
            } else if (added) {
                begin();
            }
            return true;
        }
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            event->accept();
            end();
            return true;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

void HoldButton::mousePressEvent(QMouseEvent* event) {
    // The press is always accepted, but only a lone left button begins a hold; a right click, or a
    // left press while the right button is down, does nothing.
    event->accept();
    // Only the main button, pressed alone.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) begin();
}

void HoldButton::mouseMoveEvent(QMouseEvent* event) {
    // Moving while held keeps holding: no leave-to-cancel as a tap button has.
    event->accept();
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing the left button ends the hold even if that press never began one; releasing any
    // other button does nothing.
    if (event->button() == Qt::LeftButton) end();
}

void HoldButton::keyPressEvent(QKeyEvent* event) {
    if (!isHoldKey(event)) {
        QWidget::keyPressEvent(event);  // left to others (Escape closes the dialog)
        return;
    }
    event->accept();
    begin();
}

void HoldButton::keyReleaseEvent(QKeyEvent* event) {
    if (!isHoldKey(event)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A key held down repeats as release-press pairs: those are not the end of the hold.
    if (!event->isAutoRepeat()) end();
}

void HoldButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A key release after focus leaves would go to another widget, so the hold ends here; this
    // emits holdEnded even when no hold ran.
    end();
}

void HoldButton::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal radius = box.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.setPen(Qt::NoPen);
    // The base is the full pill: primary colour when enabled, outline colour when disabled.
    painter.setBrush(isEnabled() ? colours::primary : colours::outline);
    painter.drawPath(shape);
    // While down or partly filled, the pressed tint covers the pill and the band is drawn over it,
    // clipped so its ends follow the rounded shape.
    if (isDown() || filled > 0) {
        painter.save();
        painter.setClipPath(shape);
        painter.setBrush(colours::pressedInk);
        painter.drawRect(box);
        // The progress fills from the leading edge.
        const qreal width = box.width() * filled;
        // With filled at 0.25 on a 200 px box the band is 50 px wide, starting at the left edge in
        // left-to-right layouts and ending at the right edge in right-to-left ones.
        const QRectF fill = layoutDirection() == Qt::RightToLeft
                                ? QRectF(box.right() - width, box.top(), width, box.height())
                                : QRectF(box.left(), box.top(), width, box.height());
        painter.setBrush(colours::yellow);
        painter.drawRect(fill);
        painter.restore();
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours::lightText, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px ring is inset by 1 px so it stays inside the widget, and its radius shrinks to
        // match.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    painter.setPen(isEnabled() ? colours::onPrimary : colours::dim);
    painter.setFont(fontFor(text::labelLarge));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tinterra

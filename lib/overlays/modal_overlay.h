#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/animated_value.h"
#include "overlays/overlay_panel.h"
#include "platform/frame_ticker.h"

class QScrollArea;
class QGraphicsOpacityEffect;

namespace tinterra {

// A modal layer over the whole top-level window: a scrim that blocks the page below and a panel
// holding the content in a scroll area. Escape and a tap on the scrim dismiss it; Tab moves
// only between the content's controls, and focus that wanders outside is brought back. The
// layer animates in when opened and deletes itself once it has animated out.
class ModalOverlay : public QWidget {
    Q_OBJECT

public:
    ~ModalOverlay() override;

    QWidget* content() const { return contentWidget; }
    // Controls fixed below the scrolled content (a dialog's actions), or null.
    QWidget* footer() const { return footerWidget; }
    QScrollArea* scrollArea() const { return scroller; }
    QWidget* panel() const;

    bool isDismissing() const { return dismissing; }
    // How far the layer is in: 0 hidden, 1 fully shown.
    double shownAmount() const;

    // The overlay holding `widget`, or null when it is not inside one.
    static ModalOverlay* of(const QWidget* widget);

    // Shows the layer and puts the keyboard focus on `initialFocus` (the content's first
    // focusable control when null).
    void open(QWidget* initialFocus = nullptr);

public slots:
    // Starts closing: dismissed() at once, then the animation out and the deletion.
    void dismiss();

signals:
    // The overlay is closing; its content must stop what it is doing now.
    void dismissed();

protected:
    // A layer over `anchor`'s window; it takes `content` and `footer` (may be null).
    ModalOverlay(QWidget* anchor, OverlayPanel::Shape shape, QWidget* content, QWidget* footer,
                 FrameSource& frames);

    // Where the panel sits when fully shown over a window of `area`.
    virtual QRect restingPanelRect(const QRect& area) const = 0;
    // How far the panel is moved from its resting place at `shown` (0..1).
    virtual QPoint panelOffset(const QRect& resting, double shown) const = 0;
    // Whether the panel fades in and out (else it only moves).
    virtual bool fadesPanel() const = 0;

    // The height the panel needs to show its whole content at `panelWidth` without scrolling.
    int naturalPanelHeight(int panelWidth) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    OverlayPanel* panelWidget;

private:
    void relayout();
    void scheduleRelayout();
    void onFrame();
    void followFocus(QWidget* now);
    bool isTopmost() const;
    void restoreFocus();
    QList<QWidget*> focusableControls() const;

    QWidget* contentWidget;
    QWidget* footerWidget;
    QScrollArea* scroller;
    QGraphicsOpacityEffect* fade = nullptr;
    QPointer<QWidget> hostWindow;
    QPointer<QWidget> lastFocus;
    QPointer<QWidget> returnFocus;  // where the focus goes back to once the layer closes
    FrameSource& frameSource;
    FrameTicker ticker;
    AnimatedValue presence{0};
    bool dismissing = false;
    bool relayoutPending = false;
    bool pressOnScrim = false;
};

}  // namespace tinterra

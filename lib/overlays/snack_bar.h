#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "app/animated_value.h"
#include "app/theme.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// A short message floating at the bottom of a window (or of the part of it marked as the place
// for messages), above everything else in the window, that goes away by itself (or when tapped).
// A window shows one at a time: a new one replaces it.
class SnackBar : public QWidget {
    Q_OBJECT

public:
    // A bar in `window` at the bottom of `area` (the window itself or a widget inside it).
    SnackBar(QWidget* window, QWidget* area, const QString& text, std::chrono::milliseconds stay,
             FrameSource& frames);
    ~SnackBar() override;

    QString text() const { return message; }
    // Takes the bar out of its window at once and deletes it soon.
    void discard();

    // Where the bar sits in a window of `area`; empty when the window has no room for it.
    static QRect placement(const QRect& area, const QString& text, const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void leave();
    void onFrame();
    void place();

    QString message;
    QPointer<QWidget> host;  // may go first: a replaced bar is deleted later, on its own
    QPointer<QWidget> area;
    QTimer stayTimer;
    FrameSource& frameSource;
    FrameTicker ticker;
    AnimatedValue opacity{0};
    bool leaving = false;
};

// Snack bars shown from inside `page` sit at its bottom instead of the window's: a page above a
// tab bar keeps the tabs in view.
void markSnackBarArea(QWidget* page);

// Shows `text` in a snack bar at the bottom of the window holding `anchor` (or of the marked
// page around it) for `stay`; false (and nothing shown) when there is no anchor or no room.
bool showSnackBar(QWidget* anchor, FrameSource& frames, const QString& text,
                  std::chrono::milliseconds stay = theme::durations::snackBar);

}  // namespace tinterra

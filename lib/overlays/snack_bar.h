#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "app/animated_value.h"
#include "app/app_frames.h"
#include "app/theme.h"

namespace tinterra {

// A short message floating at the bottom of a window, above everything else in it, that goes
// away by itself (or when tapped). A window shows one at a time: a new one replaces it.
class SnackBar : public QWidget {
    Q_OBJECT

public:
    SnackBar(QWidget* window, const QString& text, std::chrono::milliseconds stay, FrameSource& frames);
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

    QString message;
    QPointer<QWidget> host;  // may go first: a replaced bar is deleted later, on its own
    QTimer stayTimer;
    FrameSource& frameSource;
    FrameTicker ticker;
    AnimatedValue opacity{0};
    bool leaving = false;
};

// Shows `text` in a snack bar at the bottom of the window holding `anchor` for `stay`; false
// (and nothing shown) when there is no anchor or its window has no room for the bar.
bool showSnackBar(QWidget* anchor, const QString& text);
bool showSnackBar(QWidget* anchor, const QString& text, std::chrono::milliseconds stay,
                  FrameSource& frames = appFrames());

}  // namespace tinterra

/*
 * Draws an antialiased arc whose angles follow the elapsed time reported by the frame ticker. The
 * ticker runs only between show and hide, and each tick stores the time and asks for a repaint.
 */
#include "app/progress_spinner.h"

#include <QPainter>
#include <cmath>

#include "app/theme.h"

namespace tinterra {

ProgressSpinner::ProgressSpinner(FrameSource& frames, QWidget* parent)
    : ProgressSpinner(frames, theme::metrics::progressDiameter, theme::metrics::progressStroke, parent) {}

ProgressSpinner::ProgressSpinner(FrameSource& frames, int ringDiameter, double ringStroke, QWidget* parent)
    : QWidget(parent),
      ticker(frames,
             [this](std::chrono::microseconds elapsed) {
                 turned = elapsed;
                 update();
             }),
      diameter(ringDiameter),
      stroke(ringStroke) {
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("progress"));
}

ProgressSpinner::~ProgressSpinner() {
    // The destructor body runs before members are destroyed, so the ticker is disposed while the
    // widget its callback captures is still whole.
    ticker.dispose();
}

QSize ProgressSpinner::sizeHint() const {
    return {diameter, diameter};
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker.start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker.stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke so the pen stays inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    const double turn =
        static_cast<double>(turned.count()) /
        static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(durations::progressTurn).count());
    // The arc grows and shrinks between 20 and 270 degrees while the whole turns.
    const double breathe = 0.5 - 0.5 * std::cos(turn * 2 * M_PI);
    const double span = 20 + 250 * breathe;
    // One progressTurn of time is one breath and one and a half full turns. Qt counts angles in
    // sixteenths of a degree, anticlockwise, so the negative values run clockwise. Example: at
    // half a turn the arc spans 270 degrees, starting from −270.
    const double start = -turn * 360 * 1.5;
    painter.setPen(QPen(colours::primary, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, static_cast<int>(start * 16), static_cast<int>(-span * 16));
}

}  // namespace tinterra

#pragma once

#include <QAbstractSlider>

#include "create/create_style.h"

namespace tinterra {

// A horizontal slider for the number of colours: a rounded track filled up to a round knob.
// Pressing anywhere on it moves the knob there; the arrow keys step it.
class ColourSlider : public QAbstractSlider {
    Q_OBJECT

public:
    explicit ColourSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The value under a point of the widget (the track starts and ends half a knob inside).
    int valueAt(double x) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double trackStart() const;
    double trackEnd() const;

    ColourSliderStyle style;
};

}  // namespace tinterra

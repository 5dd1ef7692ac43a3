#pragma once

#include <QWidget>

namespace tinterra {

// Three star slots, the middle one larger; each earned star flies into its slot when the
// timeline passes its threshold, turning into place and popping in on a spring.
class FlyingStars : public QWidget {
    Q_OBJECT

public:
    explicit FlyingStars(QWidget* parent = nullptr);

    void setStars(int earned);
    void setTimeline(double t);
    int stars() const { return earned; }
    // The size of earned star `slot` at this moment (0: not yet flying).
    double starScaleOf(int slot) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int earned = 0;
    double t = 0;
};

}  // namespace tinterra

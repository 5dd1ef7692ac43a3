#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

namespace tinterra {

// Holds one child that fades in while rising into place: at amount 0 it is invisible and
// `rise` pixels low, at 1 fully shown where the layout put it.
class AppearBox : public QWidget {
    Q_OBJECT

public:
    AppearBox(QWidget* child, double rise, QWidget* parent = nullptr);

    void setAmount(double amount);
    double amount() const { return shown; }
    QWidget* child() const { return inner; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* inner;
    QGraphicsOpacityEffect* opacity;
    double rise;
    double shown = 0;
};

}  // namespace tinterra

#pragma once

#include <QWidget>

namespace tinterra {

class StateContainer;

// Three stars in a row, the first `count` golden and the rest empty. For accessibility the row
// is one element named by the number of stars; the stars themselves are not.
class StarsRow : public QWidget {
    Q_OBJECT

public:
    StarsRow(StateContainer& container, int count, qreal size, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return earned; }
    qreal starSize() const { return starPixels; }

    QSize sizeHint() const override;

    static constexpr int starCount = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    StateContainer& container;
    int earned;
    qreal starPixels;
};

}  // namespace tinterra

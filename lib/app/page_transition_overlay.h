#pragma once

#include <QPixmap>
#include <QWidget>

#include "app/router.h"

namespace tinterra {

// Draws a picture of a full-screen page while it enters or leaves: slid down by the part of the
// height still to go, or faded and slightly shrunk. `amount` is 1 when the page is fully in.
class PageTransitionOverlay : public QWidget {
    Q_OBJECT

public:
    explicit PageTransitionOverlay(QWidget* parent = nullptr);

    void start(const QPixmap& page, PageTransition transition);
    void setAmount(double amount);
    double amount() const { return shown; }
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture;
    PageTransition kind = PageTransition::none;
    double shown = 1;
};

}  // namespace tinterra

#pragma once

#include <QAbstractButton>

namespace tinterra {

// A filled button that is held rather than tapped: it reports when a hold begins (the primary
// pointer goes down, or Space or Enter goes down while it has the focus) and when it ends
// (that pointer or key goes up, the touch is cancelled, or the button loses the focus). Its
// own click does nothing. While held it fills with the hold's progress.
class HoldButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit HoldButton(const QString& label = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // How much of the hold has passed, 0..1, drawn as a fill.
    void setProgress(double amount);
    double progress() const { return filled; }

signals:
    void holdStarted();
    void holdEnded();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void begin();
    void end();

    double filled = 0;
};

}  // namespace tinterra

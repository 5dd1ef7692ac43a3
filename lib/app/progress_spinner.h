#pragma once

#include <QWidget>

#include "platform/frame_ticker.h"

namespace tinterra {

// An indeterminate circular progress indicator: a coral arc that turns and breathes. It only
// asks for frames while it is shown.
class ProgressSpinner : public QWidget {
    Q_OBJECT

public:
    explicit ProgressSpinner(FrameSource& frames, QWidget* parent = nullptr);
    // A spinner of another size, e.g. inside a small thumbnail.
    ProgressSpinner(FrameSource& frames, int diameter, double stroke, QWidget* parent = nullptr);
    ~ProgressSpinner() override;

    QSize sizeHint() const override;
    bool isTurning() const { return ticker.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FrameTicker ticker;
    std::chrono::microseconds turned{0};
    int diameter;
    double stroke;
};

}  // namespace tinterra

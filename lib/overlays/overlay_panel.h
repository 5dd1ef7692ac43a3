#pragma once

#include <QWidget>

namespace tinterra {

// The surface a modal overlay shows its content on: a rounded card (a dialog) or a sheet with
// rounded top corners and a drag handle.
class OverlayPanel : public QWidget {
    Q_OBJECT

public:
    enum class Shape { dialog, sheet };

    OverlayPanel(Shape shape, QWidget* parent = nullptr);

    Shape shape() const { return form; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Shape form;
};

}  // namespace tinterra

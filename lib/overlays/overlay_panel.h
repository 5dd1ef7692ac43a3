#pragma once

#include <QWidget>
#include <optional>

namespace tinterra {

// The surface a modal overlay shows its content on: a rounded card (a dialog) or a sheet with
// rounded top corners and a drag handle.
class OverlayPanel : public QWidget {
    Q_OBJECT

public:
    enum class Shape { dialog, sheet };

    OverlayPanel(Shape shape, QWidget* parent = nullptr);

    Shape shape() const { return form; }

signals:
    // A sheet's drag handle pulled down by `distance` logical pixels so far (never below 0),
    // and let go there.
    void handleDragged(int distance);
    void handleReleased(int distance);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int dragDistance(const QMouseEvent* event) const;

    Shape form;
    std::optional<double> dragFrom;  // where a press on the handle strip began, on the screen
};

}  // namespace tinterra

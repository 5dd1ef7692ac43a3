#pragma once

#include <QWidget>

namespace tinterra {

// Wraps a route's content. On macOS the content starts below the window's title-bar buttons,
// which draw over the window; elsewhere the content is passed through unchanged.
class NativeWindowInsets : public QWidget {
    Q_OBJECT

public:
    explicit NativeWindowInsets(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return content; }
    // The top inset this platform gives the content.
    static int topInset();

private:
    QWidget* content;
};

}  // namespace tinterra

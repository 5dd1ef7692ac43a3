#pragma once

#include <QAbstractButton>

namespace tinterra {

// A round button that shows one rounded Material icon in light text.
class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    IconButton(char16_t icon, const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph;
};

}  // namespace tinterra

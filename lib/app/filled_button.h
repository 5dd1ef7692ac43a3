#pragma once

#include <QAbstractButton>

namespace tinterra {

// The filled button: a coral stadium with its label in black.
class FilledButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FilledButton(const QString& label = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tinterra

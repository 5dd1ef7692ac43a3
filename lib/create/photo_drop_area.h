#pragma once

#include <QWidget>

#include "create/create_style.h"

namespace tinterra {

class BigButton;
class TextBlock;

// Where a photo comes in before there is one: a dashed frame with a photo icon, the
// "Pick a photo" button and the line that says a photo can be dropped here too.
class PhotoDropArea : public QWidget {
    Q_OBJECT

public:
    explicit PhotoDropArea(QWidget* parent = nullptr);

    BigButton* pickButton() const { return pick; }
    void setHint(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CreateScreenStyle style;
    BigButton* pick;
    TextBlock* hint;
};

}  // namespace tinterra

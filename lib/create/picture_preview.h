#pragma once

#include <QImage>
#include <QWidget>

#include "create/create_style.h"

namespace tinterra {

// The picture made from the photo, its cells drawn crisp and as large as the box allows, on a
// rounded surface; while there is no picture yet, a line that tells it is being made.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // One pixel per cell; a null image shows the waiting line.
    void setPicture(const QImage& cells);
    const QImage& picture() const { return cells; }
    void setWaitingText(const QString& text);

    // Where the picture is drawn in a box of this widget's size.
    QRect pictureRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CreateScreenStyle style;
    QImage cells;
    QString waiting;
};

}  // namespace tinterra

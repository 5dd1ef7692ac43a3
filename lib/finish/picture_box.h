#pragma once

#include <QWidget>

#include "canvas/sprites.h"
#include "catalogue/catalogue_source.h"

namespace tinterra {

class FrameSource;
class PictureView;
class ProgressSpinner;

// The complete screen's frame around the finished picture: a dark rounded card with a violet
// glow, the picture view inside it, or a spinner while the picture loads.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(FrameSource& frames, QWidget* parent = nullptr);

    // Null: loading.
    void setPicture(PicturePtr picture);
    void setSprites(SpritesPtr sprites);
    void setReveal(double reveal);
    // The box's height and the picture's width over height.
    void setShape(int height, double aspect);

    PictureView* view() const { return picture; }
    ProgressSpinner* spinner() const { return loading; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect frameRect() const;
    void place();

    FrameSource& frames;
    PictureView* picture = nullptr;
    ProgressSpinner* loading = nullptr;
    SpritesPtr sprites;
    double reveal = 0;
    double aspect = 1;
};

}  // namespace tinterra

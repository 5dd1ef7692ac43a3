#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "canvas/sprites.h"
#include "catalogue/catalogue_source.h"
#include "platform/frame_ticker.h"

class QPainter;

namespace tinterra {

// A picture prepared once for drawing: its colours, one image per frame with a pixel per cell
// (empty cells transparent), and the grid lines of its size.
struct PictureRender {
    explicit PictureRender(PicturePtr picture);

    PicturePtr picture;
    std::vector<QColor> colours;
    std::vector<QImage> frames;
    std::vector<float> gridLines;
};

// Where a picture of `columns` × `rows` cells sits, centred and whole, in a box of `box`.
struct PictureFit {
    double scale = 0;  // pixels per cell
    QPointF origin;    // the picture's top-left corner in the box

    static PictureFit of(QSizeF box, int columns, int rows);
};

// Draws one still image of a picture into a box at the painter's origin: white under the cells,
// the frame's cells as squares, and while `reveal` is below 1 the grid lines and the colour
// numbers fading, shrinking and sinking away.
class PicturePainter {
public:
    PicturePainter(const PictureRender& render, int frame, double reveal, const Sprites* sprites);
    void paint(QPainter& painter, QSizeF box) const;

private:
    void paintNumbers(QPainter& painter) const;

    const PictureRender& render;
    int frame;
    double reveal;
    const Sprites* sprites;
};

// The frame of a picture shown `elapsed` after its animation started, at `fps` frames a second.
int pictureFrameAt(std::chrono::microseconds elapsed, std::int64_t fps, int frameCount);

// A whole picture in its true colours, fitted and centred. An animated picture plays its frames
// on a ticker that runs only for pictures of more than one frame. The complete screen sets a
// reveal progress below 1 to show the grid and numbers fading out.
class PictureView : public QWidget {
    Q_OBJECT

public:
    PictureView(FrameSource& frames, PicturePtr picture, QWidget* parent = nullptr);
    ~PictureView() override;

    void setPicture(PicturePtr picture);
    // 0..1; 1 (the default) shows the finished picture without overlay.
    void setReveal(double progress);
    void setSprites(SpritesPtr sprites);

    int frame() const { return shownFrame; }
    double reveal() const { return revealed; }
    bool isTicking() const { return ticker.isActive(); }
    const PictureRender* render() const { return prepared.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick(std::chrono::microseconds elapsed);
    void startIfAnimated();

    FrameTicker ticker;
    PicturePtr shown;
    std::unique_ptr<PictureRender> prepared;
    SpritesPtr atlases;
    int shownFrame = 0;
    double revealed = 1;
};

}  // namespace tinterra

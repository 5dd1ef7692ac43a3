/*
 * Frames the finished picture in a rounded card whose height comes from setShape and whose width
 * follows the picture's aspect, capped by the box's width. place lays the picture view inside the
 * frame and centres the spinner on it; it runs on construction, resize, shape change and picture
 * change. The view is created on the first non-null picture and deleted on null, picking up the
 * sprites and reveal stored earlier.
 */
#include "finish/picture_box.h"

#include <QPainter>
#include <cmath>

#include "app/progress_spinner.h"
#include "app/theme.h"
#include "controls/soft_shadow.h"
#include "finish/picture_view.h"

namespace tinterra {

PictureBox::PictureBox(FrameSource& frameSource, QWidget* parent) : QWidget(parent), frames(frameSource) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    loading = new ProgressSpinner(frames, this);
    place();
}

void PictureBox::setPicture(PicturePtr shown) {
    if (!shown) {
        delete picture;
        picture = nullptr;
    } else if (!picture) {
        picture = new PictureView(frames, shown, this);
        // Passes on values set before the view existed, so setSprites and setReveal may come
        // before or after setPicture.
        picture->setSprites(sprites);
        picture->setReveal(reveal);
        picture->show();
    } else {
        picture->setPicture(shown);
    }
    loading->setVisible(!picture);
    place();
}

void PictureBox::setSprites(SpritesPtr atlases) {
    sprites = std::move(atlases);
    if (picture) picture->setSprites(sprites);
}

void PictureBox::setReveal(double value) {
    reveal = value;
    if (picture) picture->setReveal(value);
}

void PictureBox::setShape(int height, double widthOverHeight) {
    // A non-positive ratio falls back to a square frame.
    aspect = widthOverHeight > 0 ? widthOverHeight : 1;
    setFixedHeight(height);
    place();
    update();
}

QRect PictureBox::frameRect() const {
    // For example, a 300 x 200 box with aspect 0.5 gives a 100-wide frame at x 100; a wide picture
    // is capped at the box's width.
    const int frameWidth = std::min(width(), static_cast<int>(std::lround(height() * aspect)));
    return {(width() - frameWidth) / 2, 0, frameWidth, height()};
}

void PictureBox::place() {
    const QRect frame = frameRect();
    const int inset = theme::finish::frameInset;
    if (picture) picture->setGeometry(frame.adjusted(inset, inset, -inset, -inset));
    loading->resize(loading->sizeHint());
    loading->move(frame.center() - QPoint(loading->width() / 2, loading->height() / 2));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void PictureBox::paintEvent(QPaintEvent*) {
    using namespace theme::finish;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect frame = frameRect();
    // The glow spreads sideways; above and below it stays inside the box, which the layout
    // does not widen for it.
    const int margin = SoftShadow::margin(frameGlowBlur);
    // Widened sideways by the spread but narrowed vertically by the blur margin; the shadow image
    // is drawn offset up and left by that margin.
    const QRect glow = frame.adjusted(-frameGlowSpread, margin, frameGlowSpread, -margin);
    painter.drawImage(glow.topLeft() - QPoint(margin, margin),
                      SoftShadow::of(glow.size(), frameRadius, frameGlowBlur, frameGlow));
    painter.setPen(Qt::NoPen);
    painter.setBrush(frameFill);
    painter.drawRoundedRect(frame, frameRadius, frameRadius);
}

}  // namespace tinterra

#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace tinterra {

// The blurred shadow of a rounded rectangle of `size`: an image larger than the rectangle by
// `margin()` on every side, to be drawn at the rectangle's position minus that margin (plus any
// offset). `blur` is the blur radius in pixels. Shadows of equal inputs are made once, on any
// thread.
class SoftShadow {
public:
    static QImage of(QSize size, int radius, int blur, const QColor& colour);
    static int margin(int blur);
};

}  // namespace tinterra

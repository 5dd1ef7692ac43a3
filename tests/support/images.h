#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace tinterra::testing {

// The bytes of `image` as a PNG file.
inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The PNG file of an image of `size` filled with `colour`.
inline QByteArray pngOf(const QColor& colour, QSize size = {2, 2}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngOf(image);
}

}  // namespace tinterra::testing

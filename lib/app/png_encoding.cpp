#include "app/png_encoding.h"

#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/errors.h"

namespace tinterra {

QByteArray encodePng(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return {};
    return bytes;
}

QCoro::Task<QByteArray> encodePngInBackground(QImage image) {
    QFuture<QByteArray> encoding = QtConcurrent::run([image = std::move(image)]() mutable {
        // A page can be tens of megabytes: drop the pixels here rather than when the task goes.
        const QImage pixels = std::move(image);
        return encodePng(pixels);
    });
    QByteArray bytes = co_await encoding;
    if (bytes.isEmpty()) throw StateError("The picture could not be rendered.");
    co_return bytes;
}

}  // namespace tinterra

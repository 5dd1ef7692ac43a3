#include "app/png_encoding.h"

#include <QBuffer>
#include <QImageWriter>

#include "platform/errors.h"
#include "platform/on_worker.h"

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
    // The worker drops its copy of the pixels (a page can be tens of megabytes) once it ran.
    std::function<QByteArray()> work = [image = std::move(image)] { return encodePng(image); };
    auto encoding = onWorker(QThreadPool::globalInstance(), std::move(work));
    QByteArray bytes = co_await std::move(encoding);
    if (bytes.isEmpty()) throw StateError("The picture could not be rendered.");
    co_return bytes;
}

}  // namespace tinterra

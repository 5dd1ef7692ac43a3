#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>

namespace tinterra {

// The PNG bytes of `image`; empty when it cannot be encoded.
QByteArray encodePng(const QImage& image);

// Encodes on a worker thread and resumes on the caller's thread. The image is released as soon as
// it is encoded. Fails with StateError "The picture could not be rendered." when encoding gives
// nothing.
QCoro::Task<QByteArray> encodePngInBackground(QImage image);

}  // namespace tinterra

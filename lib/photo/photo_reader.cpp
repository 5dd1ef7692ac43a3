#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "photo/image_cost.h"
#include "photo/photo_picture.h"

namespace tinterra {
namespace {

[[noreturn]] void refuse(PhotoProblem problem) {
    if (problem == PhotoProblem::tooBig) {
        throw PhotoRejected(problem,
                            "The photo is too big: it may have at most 100 MB and 50 million pixels.");
    }
    throw PhotoRejected(problem, "The file is not an image that can be read.");
}

// No picture has more than 64 cells a side: a JPEG is decoded no larger than this on its longer
// side, which its decoder does at a fraction of the work of the full size.
constexpr int kLongestDecodedSide = 2048;

QSize reducedSize(QSize full) {
    const int longer = std::max(full.width(), full.height());
    if (longer <= kLongestDecodedSide) return full;
    return full.scaled(kLongestDecodedSide, kLongestDecodedSide, Qt::KeepAspectRatio).expandedTo({1, 1});
}

}  // namespace

QImage readPhoto(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) refuse(PhotoProblem::notAnImage);
    if (info.size() > maxPhotoBytes) refuse(PhotoProblem::tooBig);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) refuse(PhotoProblem::notAnImage);
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);  // a photo's name may not match what it holds
    // Qt's own limit (128 MB) would refuse a phone's 48-megapixel photo that our pixel rule
    // allows: the limit is what the most pixels we take need at four bytes each, and a little.
    reader.setAllocationLimit(static_cast<int>(maxPhotoPixels * 4 / (1024 * 1024)) + 16);
    reader.setAutoTransform(true);
    // The size comes from the header; a reader that cannot tell it before decoding is still
    // measured before the image is handed on.
    const QSize size = reader.size();
    const auto tooManyPixels = [](QSize s) {
        return static_cast<qint64>(s.width()) * s.height() > maxPhotoPixels;
    };
    if (size.isValid() && tooManyPixels(size)) refuse(PhotoProblem::tooBig);
    // Only the photo formats, told by content, and only files whose decoding costs what their
    // pixels are worth.
    if (imageFault(bytes) != ImageFault::none) refuse(PhotoProblem::notAnImage);
    if (!size.isValid() && !reader.canRead()) refuse(PhotoProblem::notAnImage);
    if (imageFormatOf(bytes) == ImageFormat::jpeg && size.isValid()) reader.setScaledSize(reducedSize(size));
    const QImage image = reader.read();
    if (image.isNull()) refuse(PhotoProblem::notAnImage);
    if (tooManyPixels(image.size())) refuse(PhotoProblem::tooBig);
    return image;
}

}  // namespace tinterra

#pragma once

#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>

// Image files made the way an attacker or a damaged disk makes them: small files whose decoding
// costs far more than their pixels, and files cut short.
namespace tinterra::testing {

inline QByteArray pngChunk(const char* type, const QByteArray& body) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), chunk.data());
    QByteArray typed = QByteArray(type, 4) + body;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                                     static_cast<uInt>(typed.size()))),
                          crc.data());
    return chunk + crc;
}

inline QByteArray zlibCompressed(const QByteArray& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A valid RGBA PNG of `width` x `height` in one colour whose image data holds `padding` zero bytes
// more than its rows: it decodes, but the decoder inflates all of the padding. A negative padding
// cuts the rows short.
inline QByteArray paddedPng(int width, int height, qint64 padding, const QByteArray& afterEnd = {}) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA
    QByteArray row(1 + 4 * width, '\x7f');
    row[0] = 0;  // no filter
    QByteArray raw = row.repeated(height);
    if (padding >= 0)
        raw.append(QByteArray(static_cast<qsizetype>(padding), '\0'));
    else
        raw.chop(static_cast<qsizetype>(-padding));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", zlibCompressed(raw)) + pngChunk("IEND", {}) + afterEnd;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A JPEG of `size` with a gradient, as a camera would write it: one scan, or about ten when
// progressive.
inline QByteArray ordinaryJpeg(QSize size, bool progressive = false) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A progressive JPEG with its smallest scan repeated until it has `scans` of them: a decoder
// works through every one over the whole image.
inline QByteArray manyScanJpeg(QSize size, int scans) {
    const QByteArray jpeg = ordinaryJpeg(size, true);
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    QByteArray smallest;
    int written = 0;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0 && at < end; ++written) {
        qsizetype next = jpeg.indexOf("\xFF\xDA", at + 2);
        if (next < 0 || next > end) next = end;
        const QByteArray scan = jpeg.mid(at, next - at);
        if (smallest.isEmpty() || scan.size() < smallest.size()) smallest = scan;
        at = next == end ? -1 : next;
    }
    return jpeg.left(end) + smallest.repeated(std::max(0, scans - written)) + jpeg.mid(end);
}

}  // namespace tinterra::testing

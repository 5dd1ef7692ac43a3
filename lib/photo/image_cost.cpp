/*
 * Screens encoded image bytes before decoding: imageFormatOf recognises the format by its leading
 * signature and imageFault picks a check for it. PNG is walked chunk by chunk, with the header
 * required first, the compressed data capped from the raw size it declares and then inflated to
 * confirm exactly that size. JPEG is walked marker by marker with the scans limited. WebP and GIF
 * pass unchecked, and any other start is an unknown format.
 */
#include "photo/image_cost.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tinterra {
namespace {

using Bytes = const unsigned char*;

// The caller must make sure four bytes are readable at `at`.
std::uint32_t bigEndian32(Bytes at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
           std::uint32_t{at[3]};
}

// The size test comes first so memcmp never reads past the array; `at` lets a signature match at
// an offset.
bool startsWith(const QByteArray& bytes, const char* signature, qsizetype length, qsizetype at = 0) {
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, signature, length) == 0;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// ---- PNG -------------------------------------------------------------------------------------

int channelsOf(int colourType) {
    switch (colourType) {
        case 0:
            return 1;  // grey
        case 2:
            return 3;  // RGB
        case 3:
            return 1;  // palette index
        case 4:
            return 2;  // grey and alpha
        case 6:
            return 4;  // RGBA
        default:
            return 0;
    }
}

bool validDepth(int colourType, int bitDepth) {
    switch (colourType) {
        case 0:
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        case 3:
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:
        case 4:
        case 6:
            return bitDepth == 8 || bitDepth == 16;
        default:
            return false;
    }
}

// What deflate may add to data it cannot compress (stored blocks), with room for odd encoders.
std::int64_t compressedAllowance(std::int64_t raw) {
    // Example: 1,000,000 raw bytes allow 1,000,000 + 62,500 + 4,096 = 1,066,596 compressed bytes.
    return raw + raw / 16 + 4096;
}

// Inflates the image data to at most one byte past `raw`: exactly `raw` bytes is a whole image.
ImageFault inflatedFault(const QByteArray& data, std::int64_t raw) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return ImageFault::malformed;
    std::array<unsigned char, 64 * 1024> chunk{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::int64_t produced = 0;
    int status = Z_OK;
    // Runs while the output hasn't passed `raw`, so inflating stops within a chunk once the data
    // proves too long.
    while (status == Z_OK && produced <= raw) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        produced += static_cast<std::int64_t>(chunk.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the data ran out
    }
    // Input left after the stream's end is extra data, as is output past `raw`; a stream that
    // stops short of its end or of `raw` is malformed. Example: raw 100 with 101 bytes inflated
    // gives excessData.
    const bool leftOver = status == Z_STREAM_END && stream.avail_in > 0;
    inflateEnd(&stream);
    if (produced > raw || leftOver) return ImageFault::excessData;
    if (status != Z_STREAM_END || produced < raw) return ImageFault::malformed;
    return ImageFault::none;
}

ImageFault pngFault(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<Bytes>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 8;
    std::int64_t raw = -1;
    QByteArray imageData;
    bool ended = false;
    while (!ended) {
        // Each chunk needs 12 bytes beside its body: a 4-byte length, a 4-byte type and a 4-byte
        // CRC after the body.
        if (size - at < 12) return ImageFault::malformed;
        const std::uint32_t length = bigEndian32(data + at);
        // Compared as unsigned 64-bit so a huge length can't wrap; the body and its CRC must fit
        // in what is left.
        if (length > static_cast<std::uint64_t>(size - at - 12)) return ImageFault::malformed;
        const QByteArray type(bytes.constData() + at + 4, 4);
        Bytes body = data + at + 8;
        // Nothing may come before the header, so `raw` is known by the time image data arrives.
        if (raw < 0 && type != "IHDR") return ImageFault::malformed;
        if (type == "IHDR") {
            if (raw >= 0 || length != 13) return ImageFault::malformed;
            raw = pngRawSize(bigEndian32(body), bigEndian32(body + 4), body[8], body[9], body[12] == 1);
            // pngRawSize rejects bad sides, depths and colour types; the compression and filter
            // method bytes must be 0 and the interlace byte 0 or 1.
            if (raw < 0 || body[10] != 0 || body[11] != 0 || body[12] > 1) return ImageFault::malformed;
        } else if (type == "IDAT") {
            // Checked before appending, so the joined image data never grows past the allowance.
            if (imageData.size() + static_cast<std::int64_t>(length) > compressedAllowance(raw))
                return ImageFault::excessData;
            imageData.append(reinterpret_cast<const char*>(body), length);
        } else if (type == "IEND") {
            ended = true;
        }
        // Chunks other than these three are skipped unread.
        at += 12 + static_cast<qsizetype>(length);
    }
    if (at != size) return ImageFault::excessData;  // nothing may follow the end
    if (imageData.isEmpty()) return ImageFault::malformed;
    return inflatedFault(imageData, raw);
}

// ---- JPEG ------------------------------------------------------------------------------------

bool standalone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the markers from the start of image to its end: the scans are counted, and an image whose
// bytes end before the end marker is cut short. What follows the end marker (a phone's second
// picture, say) is left alone.
ImageFault jpegFault(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<Bytes>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 2;
    int scans = 0;
    while (true) {
        if (at >= size || data[at] != 0xFF) return ImageFault::malformed;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return ImageFault::malformed;
        const unsigned char marker = data[at++];
        if (marker == 0xD9) return ImageFault::none;
        if (marker == 0xD8 || marker == 0x00) return ImageFault::malformed;
        if (standalone(marker)) continue;
        if (size - at < 2) return ImageFault::malformed;
        // The two-byte big-endian length counts itself, hence at least 2, and the segment must fit
        // in the bytes left.
        const qsizetype length = (qsizetype{data[at]} << 8) | data[at + 1];
        if (length < 2 || length > size - at) return ImageFault::malformed;
        at += length;
        if (marker != 0xDA) continue;
        if (++scans > maxJpegScans) return ImageFault::tooManyScans;
        // The entropy-coded data runs to the next marker that is not a stuffed zero or a restart.
        while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0x00 && !standalone(data[at + 1])))
            ++at;
        // Entropy data that runs off the end without reaching a marker means the image was cut
        // short.
        if (at + 1 >= size) return ImageFault::malformed;
    }
}

}  // namespace

std::int64_t pngRawSize(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                        bool interlaced) {
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;
    // Zero or oversized sides, or a depth the colour type doesn't allow, give −1, which pngFault
    // treats as malformed.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return -1;
    if (!validDepth(colourType, bitDepth)) return -1;
    const std::int64_t bitsPerPixel = std::int64_t{channelsOf(colourType)} * bitDepth;
    const auto passBytes = [bitsPerPixel](std::int64_t columns, std::int64_t rows) -> std::int64_t {
        if (columns <= 0 || rows <= 0) return 0;
        // Each row is one filter byte plus its pixels rounded up to whole bytes. Example: 10×5 RGB
        // at depth 8 is 24 bits a pixel, 1 + 30 = 31 bytes a row, 155 in all.
        return rows * (1 + (columns * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return passBytes(width, height);
    // Adam7: each pass takes every n-th column from a first one, and every m-th row likewise.
    struct Pass {
        int firstColumn, columnStep, firstRow, rowStep;
    };
    constexpr std::array<Pass, 7> passes{
        {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
    std::int64_t total = 0;
    for (const Pass& pass : passes) {
        // Ceiling division counts the columns and rows a pass covers; a pass starting past the
        // edge covers none and adds nothing, e.g. width 1 gives (1 − 4 + 7) / 8 = 0 columns for a
        // pass starting at column 4.
        const std::int64_t columns =
            (std::int64_t{width} - pass.firstColumn + pass.columnStep - 1) / pass.columnStep;
        const std::int64_t rows = (std::int64_t{height} - pass.firstRow + pass.rowStep - 1) / pass.rowStep;
        total += passBytes(columns, rows);
    }
    return total;
}

ImageFormat imageFormatOf(const QByteArray& bytes) {
    if (startsWith(bytes, kPngSignature, 8)) return ImageFormat::png;
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) return ImageFormat::jpeg;
    // WebP needs both the RIFF tag at the start and the WEBP tag 8 bytes in.
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8)) return ImageFormat::webp;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) return ImageFormat::gif;
    return ImageFormat::unknown;
}

ImageFault imageFault(const QByteArray& bytes) {
    switch (imageFormatOf(bytes)) {
        case ImageFormat::png:
            return pngFault(bytes);
        case ImageFormat::jpeg:
            return jpegFault(bytes);
        case ImageFormat::webp:
        case ImageFormat::gif:
            return ImageFault::none;
        case ImageFormat::unknown:
            break;
    }
    return ImageFault::unknownFormat;
}

}  // namespace tinterra

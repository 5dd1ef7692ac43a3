#pragma once

#include <QByteArray>
#include <cstdint>

namespace tinterra {

// What an image file would cost to decode, told from its bytes before any decoder sees them. A
// decoder's work follows what the file holds, not its size: a small PNG can inflate to gigabytes,
// a small JPEG can repeat its scans thousands of times. Files whose work is out of all proportion
// to their pixels, and files that end early, are refused here.

enum class ImageFormat { png, jpeg, webp, gif, unknown };

// The format the bytes hold, by their signature (never by a file's name).
ImageFormat imageFormatOf(const QByteArray& bytes);

enum class ImageFault {
    none,
    unknownFormat,  // none of the formats above
    malformed,      // broken structure, or the image ends before its last row or scan
    excessData,     // more compressed data than the rows need, or data after the last row
    tooManyScans,   // a JPEG with more scans than any camera or encoder writes
};

// More scans than this in one JPEG is an attack: a progressive JPEG has about ten.
inline constexpr int maxJpegScans = 100;

// The fault of the file, none when its decode work is in proportion to its pixels. PNG and JPEG
// are walked through (a PNG's image data is inflated once, to no more than its rows need); WebP
// and GIF are only recognised. Linear in the size of the bytes.
ImageFault imageFault(const QByteArray& bytes);

// The bytes the rows of a PNG take before compression (a filter byte per row, Adam7 passes
// counted one by one), or -1 for a header that is not valid.
std::int64_t pngRawSize(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                        bool interlaced);

}  // namespace tinterra

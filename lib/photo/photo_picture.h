#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <stdexcept>
#include <string>

#include "pixfmt/picture.h"

namespace tinterra {

inline constexpr qint64 maxPhotoBytes = 100LL * 1024 * 1024;  // file size
inline constexpr qint64 maxPhotoPixels = 50'000'000;          // width × height, checked before decoding

// Why a photo was refused; the screen shows its own words for each.
enum class PhotoProblem { notAnImage, tooBig };

struct PhotoRejected : std::runtime_error {
    PhotoRejected(PhotoProblem why, const std::string& sentence)
        : std::runtime_error(sentence), problem(why) {}
    PhotoProblem problem;  // what(): an English sentence
};

// Reads a photo file (JPEG, PNG, WebP, whatever QImageReader reads here), with its EXIF orientation
// applied. Throws PhotoRejected: tooBig when the file is over maxPhotoBytes or the image over
// maxPhotoPixels (both checked before decoding), notAnImage otherwise.
QImage readPhoto(const QString& path);

// Sizes the child picks from: cells on the longer side.
inline constexpr std::array<int, 3> pictureSizes{32, 48, 64};
inline constexpr int minColours = 4, maxColours = 16;
struct PhotoChoice {
    int cells = 48;
    int colours = 8;
};

// The photo averaged down once (area averaging) for each of pictureSizes, so that a conversion
// for any choice is quick enough to follow a slider drag. Cheap to copy (implicitly shared images).
class PreparedPhoto {
public:
    // A null photo counts as a white one.
    explicit PreparedPhoto(const QImage& photo);

    // The photo at `cells` (one of pictureSizes) cells on its longer side, the shorter side in
    // proportion: one opaque sRGB pixel per cell, each the mean in linear light of the photo pixels
    // the cell covers (partly covered pixels by their share), transparent parts counted as white.
    // Throws std::invalid_argument for any other size.
    const QImage& averaged(int cells) const;

private:
    std::array<QImage, pictureSizes.size()> averaged_;
};

// The picture: quantised in CIELAB to `choice.colours` colours (fewer when the photo has fewer),
// specks (regions of one or two cells) merged into a neighbour, near-white background touching the
// border left empty, palette numbered by area, largest first. Deterministic. Always a valid pix
// picture (pixfmt::parsePix(formatPix(p)) accepts it). Throws std::invalid_argument when
// `choice.cells` is not one of pictureSizes or `choice.colours` is outside minColours..maxColours.
pixfmt::PixPicture pictureFromPhoto(const PreparedPhoto& photo, PhotoChoice choice, std::string id,
                                    std::string title);

// The picture in its colours, `cellPixels` per cell, empty cells transparent (preview and thumbnail).
QImage pictureImage(const pixfmt::PixPicture& picture, int cellPixels);

}  // namespace tinterra

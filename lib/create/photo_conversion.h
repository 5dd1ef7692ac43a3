#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "photo/photo_picture.h"
#include "pixfmt/picture.h"

namespace tinterra {

// The heavy steps of making a picture from a photo, run on a worker: reading (with the photo
// averaged down once, throwing PhotoRejected) and converting for one choice. Tests hand in
// their own to hold results back.
struct PhotoWork {
    std::function<PreparedPhoto(const QString& path)> read;
    std::function<pixfmt::PixPicture(const PreparedPhoto& photo, PhotoChoice choice)> convert;
    // A photo not read by then is refused as one that cannot be opened; its read is left to end
    // on its own and its result dropped.
    std::chrono::milliseconds readLimit = std::chrono::seconds(20);
};

// The photo library's reading and conversion.
PhotoWork photoWork();

// A picture made for one choice, with its image for the preview (one pixel per cell).
struct ConvertedPhoto {
    PhotoChoice choice;
    pixfmt::PixPicture picture;
    QImage image;
};

// One photo at a time made into pictures off the UI thread. Reading a new photo replaces the
// current one only once it has been read; a refused photo leaves everything as it was. Choices
// follow each other faster than conversions: one runs at a time, and when it ends the latest
// choice is converted next; a result for a photo or a choice that is no longer wanted is dropped.
class PhotoConversion : public QObject {
    Q_OBJECT

public:
    explicit PhotoConversion(PhotoWork work, QObject* parent = nullptr);

    void open(const QString& path);
    void choose(PhotoChoice choice);

    bool hasPhoto() const { return photo.has_value(); }
    bool reading() const { return latestReading; }
    PhotoChoice choice() const { return wanted; }
    // The latest picture of this photo (for an older choice while the newest is made).
    const std::optional<ConvertedPhoto>& current() const { return shown; }
    // Whether current() is the picture of the choice wanted now.
    bool upToDate() const;

signals:
    void opened();
    void refused(PhotoProblem problem);
    void converted();

private:
    void convertLatest();
    void giveUpReadAfterLimit(int asked);

    PhotoWork work;
    std::optional<PreparedPhoto> photo;
    PhotoChoice wanted;
    std::optional<ConvertedPhoto> shown;
    int photoNumber = 0;         // counts photos opened, so results of an earlier one are dropped
    int readsAsked = 0;          // a read that a later one overtook is dropped
    bool latestReading = false;  // the latest read runs, and has not been given up
    bool converting = false;
};

}  // namespace tinterra

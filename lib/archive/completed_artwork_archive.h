#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_source.h"
#include "platform/single_flight.h"
#include "state/storage_backend.h"

namespace tinterra {

// The image of one finished picture could not be made or kept on this device.
struct ArtworkArchiveFailure {
    static constexpr const char* text =
        "The finished picture could not be saved on this device. Please try again.";

    std::string id;

    bool operator==(const ArtworkArchiveFailure&) const = default;
};

// The PNG images of finished pictures, one "completed/<id>.png" per picture, kept in step with
// the progress: a finished picture whose image is missing or damaged is rendered again. A
// failure is kept as a status that names the picture, until that picture's image is sound.
//
// Always held by a std::shared_ptr (running saves keep it alive).
class CompletedArtworkArchive : public QObject, public std::enable_shared_from_this<CompletedArtworkArchive> {
    Q_OBJECT
public:
    using IsFinished = std::function<bool(const std::string& id)>;
    using Render = std::function<QCoro::Task<QByteArray>(PicturePtr picture)>;
    using LoadPicture = std::function<QCoro::Task<PicturePtr>(const std::string& id)>;

    static constexpr qint64 minBytes = 24;
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;
    static constexpr quint32 maxSide = 1024;

    CompletedArtworkArchive(std::shared_ptr<StorageBackend> backend, IsFinished isFinished, Render render);

    // "completed/<id>.png"; ArgumentError for an id that breaks the content id rule.
    static QString pathFor(const std::string& id);
    // A PNG of sane size and dimensions that decodes; never throws.
    static bool validArchive(const std::optional<QByteArray>& bytes);

    // Writes the image of a finished picture unless a sound one is there already. A second call
    // for an id whose save is running joins it. StateError "Archive is closed" after dispose,
    // "Only finished pictures can be archived" for a picture of another id or not finished.
    QCoro::Task<void> save(PicturePtr picture, std::string id);
    QCoro::Task<bool> hasValidOriginal(std::string id);
    // Deletes the image of a picture that is gone, and any failure recorded for it.
    QCoro::Task<void> remove(std::string id);
    // The ids of the pictures whose images are kept.
    QCoro::Task<std::vector<std::string>> keptIds();
    // Checks the ids one after the other and renders what is missing; a failure is recorded for
    // its id and the next id follows.
    QCoro::Task<void> reconcile(std::vector<std::string> ids, LoadPicture loadPicture);
    void dispose();

    const std::optional<ArtworkArchiveFailure>& failure() const { return currentFailure; }
    bool closed() const { return isClosed; }

signals:
    void failureChanged();

private:
    QCoro::Task<void> saveNow(PicturePtr picture, std::string id);
    void clearFailureOf(const std::string& id);
    void setFailure(const std::string& id);

    std::shared_ptr<StorageBackend> backend;
    IsFinished isFinished;
    Render render;
    std::optional<ArtworkArchiveFailure> currentFailure;
    SingleFlightMap<std::string, void> saving;
    bool isClosed = false;
};

}  // namespace tinterra

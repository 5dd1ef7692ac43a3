#pragma once

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_source.h"
#include "platform/errors.h"
#include "state/storage_backend.h"

namespace tinterra {

// The list of creations is full: a picture must go before another can be kept.
struct CreationsFullError : StateError {
    CreationsFullError() : StateError("Too many creations") {}
};

// The pictures the player made from photos, kept under "creations/": one "<id>.pix" each and
// "creations/index.json" with their records, newest first. A picture's file is written before the
// index names it, and leaves the index before its file goes, so a crash at any point leaves at
// worst a file that nothing names; such files are swept when the list is first read. A damaged
// index is set aside and made again, from its backup and the picture files (repaired() tells).
// Operations run one at a time, in the order they were asked for.
//
// Always held by a std::shared_ptr (running work keeps it alive).
class CreationStore : public QObject, public std::enable_shared_from_this<CreationStore> {
    Q_OBJECT
public:
    static constexpr const char* indexKey = "creations/index.json";
    static constexpr const char* batchId = "creations";
    static constexpr std::size_t maxCreations = 1000;

    explicit CreationStore(std::shared_ptr<StorageBackend> backend);

    // "creations/<id>.pix"; ArgumentError for an id that is not a creation id.
    static QString pathFor(const std::string& id);
    // "my-", the time in UTC to the millisecond and a random part: new ids sort by age and never
    // repeat one that was deleted.
    static std::string newId();

    QCoro::Task<std::vector<PictureMeta>> list();
    // FormatError "Damaged creation" when the file is missing, unreadable or of another picture.
    QCoro::Task<PicturePtr> load(PictureMeta meta);
    // Keeps the picture under a fresh id, first in the list; returns its record.
    QCoro::Task<PictureMeta> add(pixfmt::PixPicture picture);
    // Forgets the picture and deletes its file; an unknown id changes nothing.
    QCoro::Task<void> remove(std::string id);

    // Whether the list was found damaged and made again.
    bool repaired() const { return wasRepaired; }

signals:
    void changed();

private:
    QCoro::Task<void> ensureLoaded();
    QCoro::Task<std::vector<PictureMeta>> repairIndex();
    QCoro::Task<void> sweepUnnamed(std::vector<PictureMeta> named);
    QCoro::Task<void> writeIndex();

    std::shared_ptr<StorageBackend> backend;
    std::optional<std::vector<PictureMeta>> records;
    QFuture<void> lastOperation;
    bool wasRepaired = false;
};

// The record of a kept picture.
PictureMeta creationRecord(const pixfmt::PixPicture& picture);

}  // namespace tinterra

#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/completion.h"
#include "state/json_fields.h"
#include "state/storage_backend.h"
#include "state/storage_status.h"

namespace tinterra {

class FileStorageBackend;

// The open save: the sections of "state.json" in memory, written back in the background.
//
// Readers always see the newest sections; `update` replaces a section at once and queues a
// write. Writes never overlap: each write step runs after the previous one has ended, carries
// the whole save as it is when the step starts, and does nothing when nothing changed since the
// last successful write, so a burst of updates costs at most one write more than those already
// queued. A failed write leaves the sections as they are (they stay the truth), records the
// error in `status`, and the next update or flush writes everything again.
//
// Always held by a std::shared_ptr (queued writes keep it alive until they have run).
class AppStorage : public QObject, public std::enable_shared_from_this<AppStorage> {
    Q_OBJECT

public:
    static constexpr const char* saveKey = "state.json";

    explicit AppStorage(std::shared_ptr<StorageBackend> backend, Json sections = Json::object());

    // What opening may do to the files: repair a damaged save from its backup (whoever holds the
    // folder's lock), or only look (a support tool beside a running game).
    enum class OpenMode { repair, readOnly };

    // Opens the save in a directory: reads "state.json" (falling back to its ".bak"), decodes
    // and validates it, off the UI thread. A damaged save with a usable backup is set aside as
    // ".corrupt-…", replaced by the backup, and reported through a recovery status (read-only:
    // only the status); a damaged save without one fails the open and leaves the files as they are.
    static QCoro::Task<std::shared_ptr<AppStorage>> open(std::shared_ptr<FileStorageBackend> backend,
                                                         OpenMode mode = OpenMode::repair);
    // An empty save in place of one that cannot be opened: the damaged save and its backup are
    // set aside as ".corrupt-…" (never deleted) and nothing of them is read.
    static QCoro::Task<std::shared_ptr<AppStorage>> startOver(std::shared_ptr<FileStorageBackend> backend);
    // Whether an open failed because the save itself is damaged (not for want of a disk or a lock).
    static bool isDamagedSave(const std::exception_ptr& error);

    StorageBackend& backend() const { return *backendStore; }
    const std::shared_ptr<StorageBackend>& sharedBackend() const { return backendStore; }

    // Every section by name, in file order.
    const Json& sections() const { return sectionMap; }
    // A copy of one section; no value when the save has none. TypeError if it is not an object.
    std::optional<Json> section(const std::string& name) const;
    // Replaces a whole section with a copy of `map` (a JSON object that can be written as
    // text, else TypeError and nothing changes) and queues a write; its failure shows in status.
    void update(const std::string& name, const Json& map);
    // Completes once everything updated so far is written; a write failure reaches the caller.
    QCoro::Task<void> flush();
    // The end of the program, with no event loop left to wait on: writes what is not written yet
    // at once and lets go of the save folder (its lock), before anything else waits. Later
    // updates are kept in memory only.
    void closeAtExit();
    bool closed() const { return isClosed; }

    const StorageStatus& status() const { return currentStatus; }
    std::int64_t revision() const { return revisionCount; }
    std::int64_t savedRevision() const { return savedRevisionCount; }

    // The bytes written for the current sections: compact {"version":1,"sections":{…}}.
    QByteArray encode() const;

signals:
    void statusChanged();

private:
    static QCoro::Task<std::shared_ptr<AppStorage>> decode(std::shared_ptr<StorageBackend> backend,
                                                           QByteArray bytes);
    static QCoro::Task<void> runWriteStep(std::shared_ptr<AppStorage> self, Completion<void> previous,
                                          Completion<void> step, Completion<void> tail);
    Completion<void> queueWrite();
    QCoro::Task<void> writeStep();
    void setStatus(StorageStatus status);

    std::shared_ptr<StorageBackend> backendStore;
    Json sectionMap;
    StorageStatus currentStatus;
    Completion<void> pendingWrite;
    std::int64_t revisionCount = 0;
    std::int64_t savedRevisionCount = 0;
    bool isClosed = false;
};

}  // namespace tinterra

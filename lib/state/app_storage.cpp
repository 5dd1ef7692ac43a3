/*
 * Keeps the decoded save in memory and writes it back through a StorageBackend one step at a time.
 * open reads the primary bytes, decodes them on the global thread pool and falls back to the
 * backup when decoding throws; startOver sets both aside and begins empty. Each update replaces a
 * section, raises the revision and chains a write step onto pendingWrite, so steps run strictly
 * one after another. writeStep compares the revision with the last saved one and writes the whole
 * encoding or nothing. After closeAtExit, queued steps write nothing.
 */
#include "state/app_storage.h"

#include "platform/errors.h"
#include "platform/on_worker.h"
#include "state/file_storage_backend.h"
#include "state/saved_state.h"

namespace tinterra {
namespace {

// Turns a step's Completion into a task, so flush's caller receives that step's failure.
QCoro::Task<void> awaitStep(Completion<void> step) {
    co_await step;
}

}  // namespace

AppStorage::AppStorage(std::shared_ptr<StorageBackend> backend, Json sections)
    : backendStore(std::move(backend)), sectionMap(std::move(sections)) {
    requireObject(sectionMap, "The saved sections");
    // No write has run yet, so the chain starts from a finished step and the first queued write
    // does not wait.
    pendingWrite.complete();
}

// A large save takes a while to parse and check; the start-up page keeps moving meanwhile.
QCoro::Task<std::shared_ptr<AppStorage>> AppStorage::decode(std::shared_ptr<StorageBackend> backend,
                                                            QByteArray bytes) {
    // The lambda holds its own copy of the bytes while this coroutine is suspended.
    std::function<Json()> work = [bytes] { return decodeSavedSections(bytes); };
    auto decoding = onWorker(QThreadPool::globalInstance(), std::move(work));
    // A decoding error arrives here as an exception, which open catches to try the backup.
    Json sections = co_await std::move(decoding);
    auto storage = std::make_shared<AppStorage>(std::move(backend), std::move(sections));
    co_return storage;
}

QCoro::Task<std::shared_ptr<AppStorage>> AppStorage::open(std::shared_ptr<FileStorageBackend> backend,
                                                          OpenMode mode) {
    const QString key = QString::fromLatin1(saveKey);
    // Only repair mode creates the folder; a read-only open leaves the disk as it is.
    if (mode == OpenMode::repair) co_await backend->createRoot();
    const std::optional<QByteArray> bytes = co_await backend->read(key);
    // No file and no backup (read already falls back to the backup): a fresh, empty save.
    if (!bytes) co_return std::make_shared<AppStorage>(backend);

    // The primary's error is kept so that, with no backup to fall back on, the caller sees why the
    // primary failed.
    std::exception_ptr damage;
    try {
        // co_await is not allowed inside a catch handler, so the fallback runs after the try
        // block.
        auto decoding = decode(backend, *bytes);
        std::shared_ptr<AppStorage> storage = co_await std::move(decoding);
        co_return storage;
    } catch (...) {
        damage = std::current_exception();
    }
    const std::optional<QByteArray> backup = co_await backend->readBackup(key);
    if (!backup) std::rethrow_exception(damage);
    // A backup that fails to decode too throws from here, before anything on disk is moved.
    auto decodingBackup = decode(backend, *backup);
    std::shared_ptr<AppStorage> storage = co_await std::move(decodingBackup);
    // The primary is moved aside first, so the write finds no file to turn into a backup and the
    // existing ".bak" stays as it is.
    if (mode == OpenMode::repair) {
        co_await backend->preserveCorruptPrimary(key);
        co_await backend->write(key, *backup);
    }
    // Set directly rather than through setStatus, on an object nobody has been given yet.
    storage->currentStatus = StorageStatus::recovered();
    co_return storage;
}

QCoro::Task<std::shared_ptr<AppStorage>> AppStorage::startOver(std::shared_ptr<FileStorageBackend> backend) {
    co_await backend->createRoot();
    // The save and its backup are both renamed, so nothing of them is read again.
    co_await backend->setAsideDamaged(QString::fromLatin1(saveKey));
    auto storage = std::make_shared<AppStorage>(backend);
    co_return storage;
}

// Rethrowing is how an exception_ptr's type is tested: format and type errors mean the saved
// content is bad, anything else (disk, lock) does not.
bool AppStorage::isDamagedSave(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FormatError&) {
        return true;
    } catch (const TypeError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<Json> AppStorage::section(const std::string& name) const {
    const auto found = sectionMap.find(name);
    if (found == sectionMap.end()) return std::nullopt;
    // A section that exists but is not an object throws TypeError instead of being returned.
    requireObject(*found, "Section \"" + name + "\"");
    return *found;
}

void AppStorage::update(const std::string& name, const Json& map) {
    requireObject(map, "Section \"" + name + "\"");
    // Through text, so the section holds exactly what the file will (and a value that cannot be
    // written fails here, before anything changed).
    Json copy;
    try {
        copy = Json::parse(map.dump());
    } catch (const Json::exception& error) {
        throw TypeError(std::string("Section \"") + name + "\" cannot be saved: " + error.what());
    }
    sectionMap[name] = std::move(copy);
    // writeStep compares this count with savedRevisionCount to decide whether anything is left to
    // write.
    ++revisionCount;
    queueWrite();  // a failure shows in status
}

QCoro::Task<void> AppStorage::flush() {
    // Queues a step of its own; since steps run in order and each writes everything current, its
    // completion means every earlier update is written, and its failure is rethrown.
    return awaitStep(queueWrite());
}

Completion<void> AppStorage::queueWrite() {
    // Example: three updates in one event-loop turn queue steps A, B and C; A starts after they
    // all ran and writes revision 3, while B and C find it saved and return at once.
    Completion<void> previous = pendingWrite;
    Completion<void> step;
    Completion<void> tail;  // the step with its failure dropped, so that it never blocks later ones
    pendingWrite = tail;
    // Started without being awaited; the shared_ptr it takes keeps this object alive until the
    // step ends.
    runWriteStep(shared_from_this(), previous, step, tail);
    return step;
}

QCoro::Task<void> AppStorage::runWriteStep(std::shared_ptr<AppStorage> self, Completion<void> previous,
                                           Completion<void> step, Completion<void> tail) {
    // previous is always a tail, which only completes, so an earlier failure never stops this
    // step.
    co_await previous;
    // Steps start from the event loop, so updates made in one go are written together.
    co_await yieldToEventLoop();
    try {
        co_await self->writeStep();
        step.complete();
    } catch (...) {
        step.fail(std::current_exception());
    }
    // Completed after step on success and failure alike, so the next step always runs.
    tail.complete();
}

void AppStorage::closeAtExit() {
    if (isClosed) return;
    isClosed = true;
    // With nothing unsaved, the backend only waits for its queued work and releases the lock.
    const bool unsaved = revisionCount != savedRevisionCount;
    backendStore->closeAtExit(QString::fromLatin1(saveKey),
                              unsaved ? std::optional<QByteArray>(encode()) : std::nullopt);
    // Whatever the backend's last write did, the revisions now match, and isClosed makes later
    // steps return early.
    savedRevisionCount = revisionCount;
}

QCoro::Task<void> AppStorage::writeStep() {
    // Taken before the write suspends: updates made during the write raise revisionCount past it,
    // so the next step writes again.
    const std::int64_t revisionAtStart = revisionCount;
    if (revisionAtStart == savedRevisionCount || isClosed) co_return;
    const QString key = QString::fromLatin1(saveKey);
    // Encoded at the step's start, so the bytes match revisionAtStart exactly.
    const QByteArray bytes = encode();
    try {
        co_await backendStore->write(key, bytes);
    } catch (...) {
        // Recorded and rethrown for flush's caller; savedRevisionCount stays behind, so the next
        // step writes the whole save again.
        setStatus(StorageStatus::failed(std::current_exception()));
        throw;
    }
    savedRevisionCount = revisionAtStart;
    // A success clears a failure or recovery status.
    setStatus(StorageStatus());
}

QByteArray AppStorage::encode() const {
    // The sections are dumped without indentation inside a fixed version wrapper.
    const std::string text = "{\"version\":1,\"sections\":" + sectionMap.dump() + "}";
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void AppStorage::setStatus(StorageStatus status) {
    // Equal statuses emit nothing, so repeated successes notify no one.
    if (status == currentStatus) return;
    currentStatus = std::move(status);
    emit statusChanged();
}

}  // namespace tinterra

/*
 * Stores keyed files under a root folder, running most disk work on a private single-thread pool
 * so operations run one at a time. A write goes to a ".tmp" sibling, is flushed to disk, then
 * takes the file's place after the old file becomes ".bak", and the folder is synced; reads fall
 * back to ".bak" when the main file is missing. Damaged files are renamed to ".corrupt-" plus a
 * timestamp, never deleted. Permission problems raise StorageNotWritableError, other failures
 * StorageIoError. closeAtExit waits for queued work, writes once more on the calling thread and
 * releases the lock that lock took.
 */
#include "state/file_storage_backend.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/file_path.h"
#include "platform/on_worker.h"
#include "state/storage_io_error.h"
#include "state/storage_key.h"
#include "state/storage_lock.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tinterra {
namespace fs = std::filesystem;
namespace {

fs::path toPath(const QString& path) {
#ifdef Q_OS_WIN
    return filePathOf(path);
#else
    // QFile::encodeName gives the bytes the system expects for a file name.
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

// A refusal for want of rights is its own kind: trying again does not help.
[[noreturn]] void fail(const char* operation, const fs::path& path, const std::error_code& error) {
    const std::string problem =
        std::string("Could not ") + operation + " " + utf8Of(path) + ": " + error.message();
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system)
        throw StorageNotWritableError(problem);
    throw StorageIoError(problem);
}

[[noreturn]] void fail(const char* operation, const fs::path& path, int error) {
    // errno values go through the generic category so the same permission checks apply.
    fail(operation, path, std::error_code(error, std::generic_category()));
}

fs::path sibling(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    // Appends to the whole name: "state.json" gives "state.json.bak", not a replaced extension.
    result += suffix;
    return result;
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    const bool found = fs::exists(path, error);
    if (error) fail("inspect", path, error);
    return found;
}

// Nothing for a missing file; anything in the way of reading one that is there (a folder in its
// place, no permission, a failing disk) is an error, never "missing".
std::optional<QByteArray> readIfPresent(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file is no error here; the status then reports it as absent.
    if (error && error != std::errc::no_such_file_or_directory) fail("inspect", path, error);
    if (!fs::exists(status)) return std::nullopt;
    // A folder in the file's place reports EISDIR; any other non-regular file, EINVAL.
    if (!fs::is_regular_file(status)) fail("read", path, fs::is_directory(status) ? EISDIR : EINVAL);
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("open", path, errno);
    // The size comes from seeking to the end; a failed tellg gives -1, caught below.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) fail("read", path, errno);
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty file skips the read and yields a present, empty array.
    if (size > 0 && !in.read(bytes.data(), size)) fail("read", path, errno);
    return bytes;
}

void renameFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) fail("rename", from, error);
}

// Writes the whole buffer and brings it to the disk before returning, so that a later rename
// can never expose a file whose content is still only in the cache.
void writeDurably(const fs::path& path, const QByteArray& bytes) {
#ifdef Q_OS_WIN
    int fd = -1;
    if (_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
        fail("create", path, errno);
    const auto writeSome = [&](const char* data, std::size_t size) {
        // _write takes an unsigned count, so each call is capped at 1 << 30 bytes and the loop
        // writes the rest.
        return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    };
    const auto sync = [&] { return _commit(fd); };
    const auto closeFile = [&] { return _close(fd); };
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("create", path, errno);
    const auto writeSome = [&](const char* data, std::size_t size) { return ::write(fd, data, size); };
    const auto sync = [&] { return ::fsync(fd); };
    const auto closeFile = [&] { return ::close(fd); };
#endif
    const char* data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const auto written = writeSome(data, left);
        if (written < 0) {
            // A write interrupted by a signal is tried again.
            if (errno == EINTR) continue;
            const int error = errno;
            // errno is saved before closing, so the message names the write's error.
            closeFile();
            fail("write", path, error);
        }
        // Short writes move the pointer on and loop until the buffer is done.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (sync() != 0) {
        const int error = errno;
        closeFile();
        fail("flush", path, error);
    }
    if (closeFile() != 0) fail("close", path, errno);
}

// Makes the renames in a directory durable; Windows has no equivalent and needs none.
void syncDirectory([[maybe_unused]] const fs::path& directory) {
#ifndef Q_OS_WIN
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open", directory, errno);
    const int result = ::fsync(fd);
    // errno is read before close can change it.
    const int error = errno;
    ::close(fd);
    // EINVAL from fsync is not treated as a failure.
    if (result != 0 && error != EINVAL) fail("flush", directory, error);
#endif
}

void writeFile(const fs::path& file, const QByteArray& bytes) {
    std::error_code error;
    // Created on every write, so a key in a subfolder needs no preparation.
    fs::create_directories(file.parent_path(), error);
    if (error) fail("create the folder", file.parent_path(), error);

    const fs::path temporary = sibling(file, ".tmp");
    const fs::path backup = sibling(file, ".bak");
    try {
        writeDurably(temporary, bytes);
        // The first write of a key has no old file, so no backup is made.
        if (fileExists(file)) {
            // The previous backup gives way, so one older copy is kept.
            fs::remove(backup, error);
            if (error) fail("delete", backup, error);
            renameFile(file, backup);
        }
        // Between the two renames only the backup exists, which is where read falls back.
        renameFile(temporary, file);
        syncDirectory(file.parent_path());
    } catch (...) {
        // A partial file would only take the space that a full disk lacks; never read anyway.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void removeFile(const fs::path& file) {
    // The file, its backup and any leftover temporary go; fs::remove reports no error for a
    // missing one.
    for (const fs::path& path : {file, sibling(file, ".bak"), sibling(file, ".tmp")}) {
        std::error_code error;
        fs::remove(path, error);
        if (error) fail("delete", path, error);
    }
    syncDirectory(file.parent_path());
}

void moveAside(const fs::path& file) {
    if (!fileExists(file)) return;
    // Microseconds since the epoch keep repeated set-asides apart.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    renameFile(file, sibling(file, ".corrupt-" + std::to_string(micros)));
    syncDirectory(file.parent_path());
}

}  // namespace

FileStorageBackend::FileStorageBackend(QString directory)
    : root(std::move(directory)), worker(std::make_unique<QThreadPool>()) {
    // One thread: queued operations run one after another, so a read never overlaps a write.
    worker->setMaxThreadCount(1);
}

// The pool waits for work already queued, so no write is cut short by the backend going away.
FileStorageBackend::~FileStorageBackend() = default;

QString FileStorageBackend::filePath(const QString& key) const {
    // Every key is checked before it becomes a path.
    validateStorageKey(key);
    return root + QLatin1Char('/') + key;  // Qt's separator on every system, in messages too
}

QCoro::Task<std::optional<QByteArray>> FileStorageBackend::read(QString key) {
    const fs::path file = toPath(filePath(key));
    std::function<std::optional<QByteArray>()> work = [file] {
        std::optional<QByteArray> bytes = readIfPresent(file);
        // The backup is read only when the main file is missing; a main file that cannot be read
        // throws instead.
        return bytes ? bytes : readIfPresent(sibling(file, ".bak"));
    };
    std::optional<QByteArray> bytes = co_await onWorker(worker.get(), std::move(work));
    co_return bytes;
}

QCoro::Task<void> FileStorageBackend::write(QString key, QByteArray bytes) {
    const fs::path file = toPath(filePath(key));
    std::function<bool()> work = [file, bytes] {
        writeFile(file, bytes);
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

QCoro::Task<void> FileStorageBackend::remove(QString key) {
    const fs::path file = toPath(filePath(key));
    std::function<bool()> work = [file] {
        // A missing root means nothing to remove, and no folder is created for it.
        if (fs::exists(file.parent_path())) removeFile(file);
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

void FileStorageBackend::closeAtExit(const QString& key, const std::optional<QByteArray>& bytes) {
    // Queued writes finish first, so this last write is not followed by an older one.
    worker->waitForDone();
    if (bytes) {
        try {
            writeFile(toPath(filePath(key)), *bytes);
        } catch (...) {
            // The save keeps what the last write left; the backup is there as always.
        }
    }
    // Releasing the lock lets another process open the folder.
    held.reset();
}

QCoro::Task<std::optional<QByteArray>> FileStorageBackend::readBackup(QString key) {
    const fs::path file = toPath(filePath(key));
    // Only the backup is read, with no fallback to the main file.
    std::function<std::optional<QByteArray>()> work = [file] { return readIfPresent(sibling(file, ".bak")); };
    std::optional<QByteArray> bytes = co_await onWorker(worker.get(), std::move(work));
    co_return bytes;
}

QCoro::Task<std::vector<QString>> FileStorageBackend::keysIn(QString folder) {
    const fs::path directory = toPath(filePath(folder));
    std::function<std::vector<QString>()> work = [directory, folder] {
        std::vector<QString> keys;
        std::error_code error;
        // A folder that cannot be listed sets error and yields no entries, so the result is empty.
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
            if (!entry.is_regular_file(error)) continue;
            const QString name = QString::fromStdU16String(entry.path().filename().u16string());
            // Backups, temporaries and set-aside copies are not keys.
            if (name.endsWith(QLatin1String(".bak")) || name.endsWith(QLatin1String(".tmp")) ||
                name.contains(QLatin1String(".corrupt-")))
                continue;
            const QString key = folder + QLatin1Char('/') + name;
            try {
                validateStorageKey(key);
                keys.push_back(key);
            } catch (const Error&) {
                // a file the game never writes
            }
        }
        // Sorted so the result does not depend on the listing order.
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    std::vector<QString> keys = co_await onWorker(worker.get(), std::move(work));
    co_return keys;
}

QCoro::Task<void> FileStorageBackend::markUsed(QString key) {
    // Qt's file times keep milliseconds on every system; the C++ library's
    // keep only whole seconds on Windows, which would blur the order of use.
    std::function<bool()> work = [file = filePath(key)] {
        QFile copy(file);  // a copy that went meanwhile is simply not marked
        // Opening to append leaves the content as it is and fails quietly for a missing file.
        if (copy.open(QIODevice::Append))
            copy.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

QCoro::Task<qint64> FileStorageBackend::trimFolder(QString folder, qint64 budget) {
    std::function<qint64()> work = [directory = filePath(folder), budget] {
        struct Kept {
            QDateTime used;
            qint64 bytes;
            QString path;
        };
        std::vector<Kept> files;
        qint64 total = 0;
        // Every file in the folder and its subfolders counts, hidden ones too.
        for (QDirIterator entry(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             entry.hasNext();) {
            entry.next();
            const QFileInfo file = entry.fileInfo();
            files.push_back({file.lastModified(), file.size(), file.filePath()});
            total += file.size();
        }
        // Oldest modification time first. Example: budget 100 and files of 60, 50 and 40 bytes,
        // oldest first: only the 60-byte file goes, leaving 90.
        std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
        for (const Kept& file : files) {
            // A negative budget acts as zero, removing every file that can be removed.
            if (total <= std::max<qint64>(budget, 0)) break;
            // A file that cannot be removed stays in the total returned.
            if (QFile::remove(file.path)) total -= file.bytes;
        }
        return total;
    };
    const qint64 left = co_await onWorker(worker.get(), std::move(work));
    co_return left;
}

QCoro::Task<qint64> FileStorageBackend::freeSpace() {
    const QString directory = root;
    std::function<qint64()> work = [directory] {
        const QStorageInfo volume(directory);
        // A volume Qt cannot inspect reports unlimited space instead of failing.
        return volume.isValid() ? volume.bytesAvailable() : std::numeric_limits<qint64>::max();
    };
    const qint64 free = co_await onWorker(worker.get(), std::move(work));
    co_return free;
}

QCoro::Task<void> FileStorageBackend::createRoot() {
    const fs::path directory = toPath(root);
    std::function<bool()> work = [directory] {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error) fail("create the folder", directory, error);
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

QCoro::Task<void> FileStorageBackend::lock() {
    // The folder must exist before the lock is taken in it.
    auto creating = createRoot();
    co_await std::move(creating);
    // A few small file operations, made here so that the lock belongs to this backend alone and
    // goes with it (a worker's result can outlive the backend for a while).
    held = StorageLock::acquire(root);
}

QCoro::Task<void> FileStorageBackend::setAsideDamaged(QString key) {
    const fs::path file = toPath(filePath(key));
    std::function<bool()> work = [file] {
        // Each is renamed only if present, so a save without a backup moves the main file alone.
        moveAside(file);
        moveAside(sibling(file, ".bak"));
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

QCoro::Task<void> FileStorageBackend::preserveCorruptPrimary(QString key) {
    const fs::path file = toPath(filePath(key));
    std::function<bool()> work = [file] {
        // Only the main file moves; the backup stays to replace it.
        moveAside(file);
        return true;
    };
    co_await onWorker(worker.get(), std::move(work));
}

}  // namespace tinterra

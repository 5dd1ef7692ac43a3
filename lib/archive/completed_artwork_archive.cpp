/*
 * Keeps a PNG of each finished picture in storage under "completed/<id>.png". save routes each id
 * through a single-flight map to saveNow, which reads the stored bytes, stops if they are sound,
 * and otherwise renders, validates and writes. reconcile walks ids one at a time with
 * hasValidOriginal and save. One shared failure status holds the latest failing id and is cleared
 * only by that id's success or removal. After dispose, reconcile stops and the status no longer
 * changes.
 */
#include "archive/completed_artwork_archive.h"

#include <QBuffer>
#include <QImageReader>

#include "catalogue/content_rules.h"
#include "platform/errors.h"

namespace tinterra {
namespace {

// Reads four bytes as an unsigned big-endian number; the cast to unsigned char keeps bytes at 0x80
// and above from sign-extending. The caller must ensure offset + 4 fits.
quint32 bigEndian32(const QByteArray& bytes, int offset) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

}  // namespace

CompletedArtworkArchive::CompletedArtworkArchive(std::shared_ptr<StorageBackend> storage, IsFinished finished,
                                                 Render renderer)
    : backend(std::move(storage)), isFinished(std::move(finished)), render(std::move(renderer)) {}

QString CompletedArtworkArchive::pathFor(const std::string& id) {
    if (!content::safeContentId(id)) throw ArgumentError("Invalid argument (id): " + id);
    return QStringLiteral("completed/") + QString::fromStdString(id) + QStringLiteral(".png");
}

// Each PNG key yields the text after its last '/' without ".png", so "completed/abc.png" gives
// "abc"; other keys are skipped.
QCoro::Task<std::vector<std::string>> CompletedArtworkArchive::keptIds() {
    QCoro::Task<std::vector<QString>> listing = backend->keysIn(QStringLiteral("completed"));
    const std::vector<QString> keys = co_await std::move(listing);
    std::vector<std::string> ids;
    for (const QString& key : keys)
        if (key.endsWith(QLatin1String(".png")))
            ids.push_back(key.section(QLatin1Char('/'), -1).chopped(4).toStdString());
    co_return ids;
}

bool CompletedArtworkArchive::validArchive(const std::optional<QByteArray>& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The size check comes first; at least 24 bytes keeps the reads at offsets 16 and 20 in range.
    if (!bytes || bytes->size() < minBytes || bytes->size() > maxBytes || !bytes->startsWith(signature))
        return false;
    // In a PNG, width and height follow the signature, the chunk length and the "IHDR" type, at
    // offsets 16 and 20. This cheap check comes before the full decode.
    const quint32 width = bigEndian32(*bytes, 16);
    const quint32 height = bigEndian32(*bytes, 20);
    if (width < 1 || width > maxSide || height < 1 || height > maxSide) return false;
    QBuffer buffer;
    buffer.setData(*bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer, "png");
    return !reader.read().isNull();
}

QCoro::Task<void> CompletedArtworkArchive::save(PicturePtr picture, std::string id) {
    if (isClosed) throw StateError("Archive is closed");
    if (!picture || picture->id != id || !isFinished(id))
        throw StateError("Only finished pictures can be archived");
    // The lambda holds self, so the archive outlives the running save even if its owner lets go.
    std::shared_ptr<CompletedArtworkArchive> self = shared_from_this();
    QCoro::Task<void> running = saving.run(id, [self, picture, id] { return self->saveNow(picture, id); });
    co_await running;
}

QCoro::Task<void> CompletedArtworkArchive::saveNow(PicturePtr picture, std::string id) {
    try {
        const QString key = pathFor(id);
        QCoro::Task<std::optional<QByteArray>> reading = backend->read(key);
        const std::optional<QByteArray> stored = co_await reading;
        // Nothing to render, but an earlier failure for this id is still cleared.
        if (validArchive(stored)) {
            clearFailureOf(id);
            co_return;
        }
        QCoro::Task<QByteArray> rendering = render(picture);
        const QByteArray png = co_await rendering;
        if (!validArchive(png)) throw FormatError("Invalid rendered artwork");
        QCoro::Task<void> writing = backend->write(key, png);
        co_await writing;
    } catch (...) {
        setFailure(id);
        throw;
    }
    clearFailureOf(id);
}

QCoro::Task<void> CompletedArtworkArchive::remove(std::string id) {
    std::shared_ptr<CompletedArtworkArchive> self = shared_from_this();
    QCoro::Task<void> removing = backend->remove(pathFor(id));
    co_await std::move(removing);
    self->clearFailureOf(id);
}

QCoro::Task<bool> CompletedArtworkArchive::hasValidOriginal(std::string id) {
    try {
        QCoro::Task<std::optional<QByteArray>> reading = backend->read(pathFor(id));
        const std::optional<QByteArray> stored = co_await reading;
        co_return validArchive(stored);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> CompletedArtworkArchive::reconcile(std::vector<std::string> ids, LoadPicture loadPicture) {
    std::shared_ptr<CompletedArtworkArchive> self = shared_from_this();
    for (const std::string& id : ids) {
        // Checked before each id, so dispose stops the loop at the next id.
        if (isClosed) co_return;
        try {
            QCoro::Task<bool> checking = hasValidOriginal(id);
            if (co_await checking) {
                clearFailureOf(id);
                continue;
            }
            QCoro::Task<PicturePtr> loading = loadPicture(id);
            const PicturePtr picture = co_await loading;
            QCoro::Task<void> archiving = save(picture, id);
            co_await archiving;
        } catch (...) {
            // Only the latest failure is kept, so a later id's failure replaces an earlier one.
            setFailure(id);
        }
    }
}

void CompletedArtworkArchive::dispose() {
    isClosed = true;
    currentFailure.reset();
}

void CompletedArtworkArchive::clearFailureOf(const std::string& id) {
    // A failure naming another id stays in place.
    if (isClosed || !currentFailure || currentFailure->id != id) return;
    currentFailure.reset();
    emit failureChanged();
}

void CompletedArtworkArchive::setFailure(const std::string& id) {
    if (isClosed) return;
    currentFailure = ArtworkArchiveFailure{id};
    emit failureChanged();
}

}  // namespace tinterra

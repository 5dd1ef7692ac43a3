/*
 * Keeps the player's creations through a StorageBackend as one pix file each plus a JSON index of
 * their records, cached in memory once read. Every public operation except load takes a Turn on
 * lastOperation, so list, add and remove run strictly one after another. The first of them calls
 * ensureLoaded, which reads the index, rebuilds it from its backup and the picture files when it
 * is damaged, then deletes picture files the list does not name. Add writes the file before the
 * index, and remove rewrites the index before deleting the file, so an interrupted step leaves
 * only an unnamed file for the next sweep.
 */
#include "catalogue/creation_store.h"

#include <qcoro/qcorofuture.h>

#include <QDateTime>
#include <QFuture>
#include <QPromise>
#include <QRandomGenerator>
#include <algorithm>

#include "catalogue/content_rules.h"
#include "pixfmt/parser.h"
#include "pixfmt/writer.h"
#include "platform/errors.h"
#include "state/bounded_json.h"

namespace tinterra {
namespace {

// Store operations run one at a time, in the order they were asked for: each waits for the one
// before it to end, however it ends.
class Turn {
public:
    // previous copies the old future before last is replaced by this turn's own, so the next
    // operation waits on this one; swapping the two steps would make a turn wait on itself.
    explicit Turn(QFuture<void>& last) : previous(last) {
        promise->start();
        last = promise->future();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // Finishing in the destructor releases the next operation whether the coroutine returns or
    // throws.
    ~Turn() { promise->finish(); }

    QFuture<void> previous;

private:
    std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();
};

std::vector<PictureMeta> decodeIndex(const QByteArray& bytes) {
    // Empty limits are passed, and a parse failure is reported in problem rather than thrown, so
    // the check below handles it.
    const ParsedJson parsed = parseBoundedJson(std::string_view(bytes.constData(), bytes.size()), {});
    const Json& json = parsed.value;
    try {
        // The count check uses ">", so a list of exactly maxCreations records is accepted.
        if (parsed.problem != JsonProblem::none || !json.is_object() || json.value("version", 0) != 1 ||
            !json.contains("pictures") || !json["pictures"].is_array() ||
            json["pictures"].size() > CreationStore::maxCreations)
            throw FormatError("Damaged list of creations");
        std::vector<PictureMeta> records;
        for (const Json& item : json["pictures"]) {
            // Errors from fromJson and the bounds checks, whether Error or Json::exception, all
            // end as the one FormatError "Damaged list of creations".
            PictureMeta meta = PictureMeta::fromJson(CreationStore::batchId, item);
            content::checkPictureBounds(meta);
            if (!isCreationId(meta.id) || !content::safeContentId(meta.id))
                throw FormatError("Damaged list of creations");
            records.push_back(std::move(meta));
        }
        return records;
    } catch (const Error&) {
        throw FormatError("Damaged list of creations");
    } catch (const Json::exception&) {
        throw FormatError("Damaged list of creations");
    }
}

// A missing file and a damaged one both give nullopt, so callers that need to tell them apart must
// test bytes first.
std::optional<std::vector<PictureMeta>> decodedOrNothing(const std::optional<QByteArray>& bytes) {
    if (!bytes) return std::nullopt;
    try {
        return decodeIndex(*bytes);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

bool isPictureKey(const QString& key) {
    return key.endsWith(QLatin1String(".pix"));
}

std::string idOfKey(const QString& key) {
    // The key's last path part without its four-character ".pix", e.g. "creations/abc.pix" gives
    // "abc".
    const QString name = key.section(QLatin1Char('/'), -1);
    return name.chopped(4).toStdString();
}

// Newest first: creation ids begin with the time they were made, to the millisecond ("my-" and
// 18 characters). Pictures of one millisecond keep the order they had.
void sortNewestFirst(std::vector<PictureMeta>& records) {
    // 21 characters: "my-" and "yyyyMMdd-hhmmsszzz"; the random suffix is left out of the
    // comparison. Fixed-width digits make string order the same as time order.
    constexpr std::size_t kTimeLength = 3 + 18;
    std::stable_sort(records.begin(), records.end(), [](const PictureMeta& a, const PictureMeta& b) {
        return a.id.substr(0, kTimeLength) > b.id.substr(0, kTimeLength);
    });
}

QByteArray encodeIndex(const std::vector<PictureMeta>& records) {
    Json pictures = Json::array();
    for (const PictureMeta& record : records) pictures.push_back(record.toJson());
    const Json index{{"version", 1}, {"pictures", std::move(pictures)}};
    return QByteArray::fromStdString(index.dump());
}

}  // namespace

// A record is built from the picture alone, with empty tags and the written category, which is why
// repair can remake records from the files.
PictureMeta creationRecord(const pixfmt::PixPicture& picture) {
    return {.id = picture.id,
            .batchId = CreationStore::batchId,
            .title = picture.title,
            .category = pixfmt::kWrittenCategory,
            .tags = {},
            .width = picture.width(),
            .height = picture.height(),
            .colours = static_cast<std::int64_t>(picture.palette.size()),
            .cells = picture.cellCount(),
            .frames = static_cast<std::int64_t>(picture.frames.size()),
            .fps = picture.fps,
            .animated = picture.frames.size() > 1,
            .par = picture.par,
            .replacesId = std::nullopt};
}

CreationStore::CreationStore(std::shared_ptr<StorageBackend> storage) : backend(std::move(storage)) {}

QString CreationStore::pathFor(const std::string& id) {
    if (!isCreationId(id) || !content::safeContentId(id)) throw ArgumentError("Not a creation id");
    return QStringLiteral("creations/") + QString::fromStdString(id) + QStringLiteral(".pix");
}

std::string CreationStore::newId() {
    const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    // A value from 0 to 65535 written as four hex digits, e.g. 255 gives "00ff".
    const quint32 random = QRandomGenerator::global()->bounded(0x10000u);
    return "my-" + time.toStdString() + "-" +
           QString::number(random, 16).rightJustified(4, u'0').toStdString();
}

QCoro::Task<void> CreationStore::ensureLoaded() {
    // Records being set means the index was already read; it is set only after the sweep ends, so
    // a failure on the way leaves the next call to try again.
    if (records) co_return;
    // Holding self keeps the store alive across each suspension.
    std::shared_ptr<CreationStore> self = shared_from_this();
    QCoro::Task<std::optional<QByteArray>> reading = backend->read(indexKey);
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    // A missing index means no creations yet and gives an empty list with no repair; only an index
    // that exists but fails to decode is repaired.
    std::optional<std::vector<PictureMeta>> decoded =
        bytes ? decodedOrNothing(bytes) : std::vector<PictureMeta>{};
    if (!decoded) {
        QCoro::Task<std::vector<PictureMeta>> repairing = self->repairIndex();
        decoded = co_await std::move(repairing);
    }
    QCoro::Task<void> sweeping = self->sweepUnnamed(*decoded);
    co_await std::move(sweeping);
    self->records = std::move(*decoded);
}

// The list is damaged: it is set aside and made again from its backup, with every picture file
// the backup does not name (kept after the backup was written); without a usable backup, from
// the picture files alone, which carry everything a record holds.
QCoro::Task<std::vector<PictureMeta>> CreationStore::repairIndex() {
    std::shared_ptr<CreationStore> self = shared_from_this();
    QCoro::Task<std::optional<QByteArray>> readingBackup = backend->readBackup(indexKey);
    std::vector<PictureMeta> repaired =
        decodedOrNothing(co_await std::move(readingBackup)).value_or(std::vector<PictureMeta>{});
    QCoro::Task<std::vector<QString>> listing = self->backend->keysIn(QStringLiteral("creations"));
    const std::vector<QString> keys = co_await std::move(listing);
    for (const QString& key : keys) {
        // Once maxCreations records are held, every remaining key is skipped.
        if (!isPictureKey(key) || repaired.size() >= maxCreations) continue;
        const std::string id = idOfKey(key);
        const bool named = std::any_of(repaired.begin(), repaired.end(),
                                       [&](const PictureMeta& record) { return record.id == id; });
        // A record from the backup wins over its file, which is not read again.
        if (named || !isCreationId(id)) continue;
        QCoro::Task<std::optional<QByteArray>> reading = self->backend->read(key);
        const std::optional<QByteArray> pix = co_await std::move(reading);
        if (!pix) continue;
        try {
            const pixfmt::PixPicture picture =
                pixfmt::parsePix(std::string_view(pix->constData(), pix->size()));
            // A file is taken only if the id inside it matches its key's name.
            if (picture.id == id) repaired.push_back(creationRecord(picture));
        } catch (const pixfmt::PixFormatException&) {
            // a damaged picture stays out of the list (and on the disk)
        }
    }
    sortNewestFirst(repaired);
    // The damaged index is set aside before the rebuilt one is written over it.
    QCoro::Task<void> settingAside = self->backend->preserveCorruptPrimary(indexKey);
    co_await std::move(settingAside);
    QCoro::Task<void> writing = self->backend->write(indexKey, encodeIndex(repaired));
    co_await std::move(writing);
    // Stays true for the life of the store, so repaired() still reports it after later operations.
    self->wasRepaired = true;
    co_return repaired;
}

// A picture file the list does not name is what a delete cut short left (the list forgets a
// picture before its file goes): it goes now.
QCoro::Task<void> CreationStore::sweepUnnamed(std::vector<PictureMeta> named) {
    std::shared_ptr<CreationStore> self = shared_from_this();
    QCoro::Task<std::vector<QString>> listing = backend->keysIn(QStringLiteral("creations"));
    const std::vector<QString> keys = co_await std::move(listing);
    for (const QString& key : keys) {
        if (!isPictureKey(key)) continue;
        const std::string id = idOfKey(key);
        if (std::any_of(named.begin(), named.end(),
                        [&](const PictureMeta& record) { return record.id == id; }))
            continue;
        // A failed delete is left for the next start; any other key is still tried.
        try {
            QCoro::Task<void> removing = self->backend->remove(key);
            co_await std::move(removing);
        } catch (const Error&) {
            // tried again at the next start
        }
    }
}

QCoro::Task<void> CreationStore::writeIndex() {
    // Encodes the cached list, so records must already be loaded.
    QCoro::Task<void> writing = backend->write(indexKey, encodeIndex(*records));
    co_await std::move(writing);
}

QCoro::Task<std::vector<PictureMeta>> CreationStore::list() {
    std::shared_ptr<CreationStore> self = shared_from_this();
    // The turn lives until the coroutine ends, so the next operation is released only after this
    // one returns or throws.
    const Turn turn(lastOperation);
    co_await turn.previous;
    QCoro::Task<void> loading = ensureLoaded();
    co_await std::move(loading);
    // A copy is returned, so later changes do not reach the caller's list.
    std::vector<PictureMeta> copy = *self->records;
    co_return copy;
}

QCoro::Task<PicturePtr> CreationStore::load(PictureMeta meta) {
    // Takes no turn and does not load the index; pathFor throws ArgumentError before any read for
    // an id that is not a creation id.
    QCoro::Task<std::optional<QByteArray>> reading = backend->read(pathFor(meta.id));
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    if (!bytes) throw FormatError("Damaged creation");
    try {
        auto picture = std::make_shared<const pixfmt::PixPicture>(
            pixfmt::parsePix(std::string_view(bytes->constData(), bytes->size())));
        // A FormatError thrown here is not a PixFormatException, so it leaves the try block
        // unchanged.
        if (picture->id != meta.id) throw FormatError("Damaged creation");
        co_return picture;
    } catch (const pixfmt::PixFormatException&) {
        throw FormatError("Damaged creation");
    }
}

QCoro::Task<PictureMeta> CreationStore::add(pixfmt::PixPicture picture) {
    std::shared_ptr<CreationStore> self = shared_from_this();
    const Turn turn(lastOperation);
    co_await turn.previous;
    QCoro::Task<void> loading = ensureLoaded();
    co_await std::move(loading);
    // Checked before anything is written, so a full list changes nothing on disk.
    if (self->records->size() >= maxCreations) throw CreationsFullError();
    // Any id the picture came with is replaced by a fresh one.
    picture.id = newId();
    const PictureMeta record = creationRecord(picture);
    QCoro::Task<void> writing =
        self->backend->write(pathFor(record.id), QByteArray::fromStdString(pixfmt::formatPix(picture)));
    co_await std::move(writing);
    // Inserting at the front keeps the list newest first.
    self->records->insert(self->records->begin(), record);
    try {
        QCoro::Task<void> indexing = self->writeIndex();
        co_await std::move(indexing);
    } catch (...) {
        // The cached list is put back as it was; the picture file stays on disk until the sweep at
        // the next start removes it.
        std::erase_if(*self->records, [&](const PictureMeta& kept) { return kept.id == record.id; });
        throw;
    }
    emit self->changed();
    co_return record;
}

QCoro::Task<void> CreationStore::remove(std::string id) {
    std::shared_ptr<CreationStore> self = shared_from_this();
    const Turn turn(lastOperation);
    co_await turn.previous;
    QCoro::Task<void> loading = ensureLoaded();
    co_await std::move(loading);
    const auto found = std::find_if(self->records->begin(), self->records->end(),
                                    [&](const PictureMeta& record) { return record.id == id; });
    if (found == self->records->end()) co_return;
    // A full copy of the list is kept so a failed index write can restore it exactly.
    const std::vector<PictureMeta> before = *self->records;
    self->records->erase(found);
    try {
        QCoro::Task<void> indexing = self->writeIndex();
        co_await std::move(indexing);
    } catch (...) {
        self->records = before;
        throw;
    }
    // Listeners are told once the index is written, before the file deletion, whose failure is
    // ignored.
    emit self->changed();
    // The list no longer names it: a failure here leaves a file that nothing reads.
    try {
        // The id was in the loaded list, so it passed the same id checks that pathFor makes.
        QCoro::Task<void> removing = self->backend->remove(pathFor(id));
        co_await std::move(removing);
    } catch (const Error&) {
    }
}

}  // namespace tinterra

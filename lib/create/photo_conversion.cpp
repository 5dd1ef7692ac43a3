#include "create/photo_conversion.h"

#include <QThreadPool>
#include <QTimer>

#include "photo/picture_text.h"
#include "platform/on_worker.h"
#include "platform/owner_guard.h"

namespace tinterra {

namespace {

// Photos are read and converted on threads of their own; leaving the game never waits for a
// photo still being read.
QThreadPool* photoWorkers() {
    static QThreadPool* const pool = newLastingPool(2);
    return pool;
}

bool sameChoice(PhotoChoice a, PhotoChoice b) {
    return a.cells == b.cells && a.colours == b.colours;
}
}  // namespace

PhotoWork photoWork() {
    return {
        [](const QString& path) { return PreparedPhoto(readPhoto(path)); },
        // The id and title are placeholders: keeping the picture gives it its own.
        [](const PreparedPhoto& photo, PhotoChoice choice) {
            return pictureFromPhoto(photo, choice, "my-picture", photo::kFallbackTitle);
        },
    };
}

PhotoConversion::PhotoConversion(PhotoWork photoWork, QObject* parent)
    : QObject(parent), work(std::move(photoWork)) {}

bool PhotoConversion::upToDate() const {
    return shown && sameChoice(shown->choice, wanted);
}

void PhotoConversion::open(const QString& path) {
    const int asked = ++readsAsked;
    latestReading = true;
    giveUpReadAfterLimit(asked);
    runGuarded(this, [asked, path, read = work.read](QPointer<PhotoConversion> self) -> GuardedTask {
        std::optional<PreparedPhoto> prepared;
        std::optional<PhotoProblem> problem;
        try {
            auto reading = onWorker<PreparedPhoto>(photoWorkers(), [read, path] { return read(path); });
            prepared.emplace(co_await std::move(reading));
        } catch (const PhotoRejected& rejected) {
            problem = rejected.problem;
        } catch (...) {
            problem = PhotoProblem::notAnImage;
        }
        if (asked != self->readsAsked) co_return;  // another photo was asked for meanwhile, or time ran out
        self->latestReading = false;
        if (problem) {
            emit self->refused(*problem);
            co_return;
        }
        self->photo = std::move(prepared);
        self->shown.reset();
        ++self->photoNumber;
        emit self->opened();
        self->convertLatest();
    });
}

// A read still running at its limit is given up: its result will be dropped.
void PhotoConversion::giveUpReadAfterLimit(int asked) {
    QTimer::singleShot(work.readLimit, this, [this, asked] {
        if (asked != readsAsked || !latestReading) return;
        ++readsAsked;
        latestReading = false;
        emit refused(PhotoProblem::notAnImage);
    });
}

void PhotoConversion::choose(PhotoChoice choice) {
    if (sameChoice(choice, wanted)) return;
    wanted = choice;
    convertLatest();
}

void PhotoConversion::convertLatest() {
    if (converting || !photo || upToDate()) return;
    converting = true;
    const int number = photoNumber;
    const PhotoChoice choice = wanted;
    runGuarded(this,
               [number, choice, prepared = *photo,
                convert = work.convert](QPointer<PhotoConversion> self) -> GuardedTask {
                   std::optional<ConvertedPhoto> made;
                   try {
                       auto making = onWorker<ConvertedPhoto>(photoWorkers(), [=] {
                           pixfmt::PixPicture picture = convert(prepared, choice);
                           QImage image = pictureImage(picture, 1);
                           return ConvertedPhoto{choice, std::move(picture), std::move(image)};
                       });
                       made.emplace(co_await std::move(making));
                   } catch (...) {
                       // A photo that read well always converts; should it not, the last picture stays.
                   }
                   self->converting = false;
                   if (made && number == self->photoNumber && sameChoice(choice, self->wanted)) {
                       self->shown = std::move(made);
                       emit self->converted();
                       co_return;
                   }
                   if (made) self->convertLatest();  // overtaken: make the one wanted now
               });
}

}  // namespace tinterra

/*
 * Runs the content service's catalogue source from the command line against a save folder: a first
 * load followed by a refresh, or one picture or thumbnail fetched through the catalogue.
 * runContent pulls any --ca option out of the arguments, checks the shape of what remains, and
 * creates the QCoreApplication. It then builds a FileStorageBackend on DATA_DIR/tinterra and a
 * CdnCatalogueSource over it, and takes the folder's lock before dispatching. Each asynchronous
 * source call is driven to its end by finish, which spins a local QEventLoop through settle and
 * rethrows any failure, so every command reports "error: …" through describeCurrentError and exits
 * 1.
 */
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QSslCertificate>
#include <iostream>
#include <optional>

#include "catalogue/cdn_catalogue_source.h"
#include "command_registry.h"
#include "pixfmt/exception.h"
#include "platform/errors.h"
#include "state/file_storage_backend.h"

namespace tinterra::tool {
namespace {

// Also handed to the registrar, so the tool's general usage lists these three forms.
constexpr const char* kUsage =
    "  content refresh BASE_URL DATA_DIR [--ca CERT.pem]\n"
    "                           first load and a refresh of the content service on a save folder\n"
    "  content picture BASE_URL DATA_DIR ID [--ca CERT.pem]\n"
    "                           load one picture through the catalogue source\n"
    "  content thumbnail BASE_URL DATA_DIR ID plain|colour [--ca CERT.pem]\n"
    "                           load one thumbnail through the catalogue source\n";

// The message of the error in flight, as publishers need it (pix errors with their line).
std::string describeCurrentError() {
    try {
        // Rethrows the exception currently being handled, so this may only be called from inside a
        // catch block; an error of any type not caught below leaves this function.
        throw;
    } catch (const pixfmt::PixFormatException& error) {
        // Listed first so a pix error is reported through text(), even if it would also match the
        // std::exception handler below.
        return error.text();
    } catch (const std::exception& error) {
        return error.what();
    }
}

// One summary line, for example "12 active, 15 records, 3 batches".
std::string counts(const Catalogue& catalogue) {
    return std::to_string(catalogue.activePictures().size()) + " active, " +
           std::to_string(catalogue.pictures().size()) + " records, " +
           std::to_string(catalogue.batches().size()) + " batches";
}

template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* error, bool* done,
                         QEventLoop* loop) {
    // Either a value or an exception is stored, never both, so finish can tell the two apart.
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    // When the task completes without suspending, this runs before finish reaches exec; quitting a
    // loop that is not running has no effect, which is why finish checks done first.
    loop->quit();
}

// Runs the event loop until the task ends and hands over its value or rethrows its error
// (QCoro::waitFor would wait forever for a task that fails).
template <typename T>
T finish(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    // The pointers refer to finish's locals, which stay alive because finish does not return until
    // done is set.
    settle<T>(std::move(task), &value, &error, &done, &loop);
    // Skipping exec when the task has already settled keeps the loop from waiting for a quit that
    // has already happened.
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    // Reached only without an error, when settle has emplaced the value.
    return std::move(*value);
}

// The folder is the game's data folder and every command writes into it (the kept catalogue,
// local copies), so the tool takes the folder's lock as the game does.
QCoro::Task<bool> lockFolder(std::shared_ptr<FileStorageBackend> backend) {
    // Yields bool rather than void because finish keeps the result in a std::optional<T>, which
    // cannot hold void.
    auto locking = backend->lock();
    co_await std::move(locking);
    co_return true;
}

int refresh(CdnCatalogueSource& source) {
    try {
        // The refresh runs only after a successful first load; a failed load ends the command with
        // 1 at once.
        const CataloguePtr loaded = finish(source.loadCatalogue());
        std::cout << "loaded: " << counts(*loaded) << '\n';
    } catch (...) {
        std::cout << "error: " << describeCurrentError() << '\n';
        return 1;
    }
    try {
        // A second, separate try block so a failed refresh prints "refresh failed" and can be told
        // apart from a failed load.
        const CataloguePtr refreshed = finish(source.refreshCatalogue());
        std::cout << "refreshed: " << counts(*refreshed) << '\n';
        return 0;
    } catch (...) {
        std::cout << "refresh failed: " << describeCurrentError() << '\n';
        return 1;
    }
}

// Every picture or thumbnail request loads the catalogue first, to find the record that the
// source's loader needs.
PictureMeta recordOf(CdnCatalogueSource& source, const std::string& id) {
    const CataloguePtr catalogue = finish(source.loadCatalogue());
    const PictureMeta* record = catalogue->find(id);
    // This is thrown inside the caller's try block, so an unknown id is printed as "error: Unknown
    // picture ID" and exits 1.
    if (!record) throw StateError("Unknown picture " + id);
    return *record;
}

int picture(CdnCatalogueSource& source, const std::string& id) {
    try {
        const PicturePtr loaded = finish(source.loadPicture(recordOf(source, id)));
        std::cout << "ok " << loaded->width() << 'x' << loaded->height() << ", " << loaded->frames.size()
                  << " frames, " << loaded->palette.size() << " colours, " << loaded->cellCount()
                  << " cells\n";
        return 0;
    } catch (...) {
        std::cout << "error: " << describeCurrentError() << '\n';
        return 1;
    }
}

int thumbnail(CdnCatalogueSource& source, const std::string& id, bool colour) {
    try {
        const QByteArray bytes = finish(source.loadThumbnail(recordOf(source, id), colour));
        // The PNG is decoded only to check it and report its size; a null image means the bytes
        // were not a readable PNG.
        const QImage image = QImage::fromData(bytes, "PNG");
        if (image.isNull()) throw FormatError("Invalid PNG thumbnail");
        std::cout << "ok " << image.width() << 'x' << image.height() << '\n';
        return 0;
    } catch (...) {
        std::cout << "error: " << describeCurrentError() << '\n';
        return 1;
    }
}

int runContent(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    std::optional<std::string> caFile;
    // --ca may appear anywhere, and the last one given wins. A trailing --ca without a value stays
    // in args, so "refresh URL DIR --ca" has four arguments and fails the shape check below.
    for (std::size_t index = 0; index < given.size(); ++index) {
        if (given[index] == "--ca" && index + 1 < given.size()) {
            caFile = given[++index];
        } else {
            args.push_back(given[index]);
        }
    }
    // Counts include the subcommand word: refresh URL DIR is 3, picture adds ID for 4, and
    // thumbnail adds the plain|colour word for 5.
    const bool wellFormed =
        (args.size() == 3 && args[0] == "refresh") || (args.size() == 4 && args[0] == "picture") ||
        (args.size() == 5 && args[0] == "thumbnail" && (args[4] == "plain" || args[4] == "colour"));
    if (!wellFormed) {
        std::cerr << "usage:\n" << kUsage;
        // Usage errors exit with 2; failures while running exit with 1.
        return 2;
    }

    // argc and argv are locals declared before app, so they stay valid for as long as the
    // QCoreApplication, which keeps references to them.
    int argc = 1;
    char name[] = "tinterra-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    FetchOptions options;
    if (caFile) {
        // An empty list means the file could not be read or held no certificate; this is treated
        // as a usage error with 2.
        options.extraCaCertificates = QSslCertificate::fromPath(QString::fromStdString(*caFile));
        if (options.extraCaCertificates.isEmpty()) {
            std::cout << "error: cannot read a certificate from " << *caFile << '\n';
            return 2;
        }
    }
    std::shared_ptr<CdnCatalogueSource> source;
    // args[2] is DATA_DIR; everything is kept under its "tinterra" subfolder.
    const auto backend = std::make_shared<FileStorageBackend>(QString::fromStdString(args[2]) + "/tinterra");
    try {
        // Creation is inside the try block because it may throw; args[1] is BASE_URL.
        source = CdnCatalogueSource::create(backend, {args[1], nullptr, contentFetcher(options)});
        // The lock is awaited before any command runs, so no command touches the folder without
        // holding it.
        finish(lockFolder(backend));
    } catch (...) {
        std::cout << "error: " << describeCurrentError() << '\n';
        return 1;
    }
    if (args[0] == "refresh") return refresh(*source);
    if (args[0] == "picture") return picture(*source, args[3]);
    // Only thumbnail is left after the shape check, and args[4] is already "plain" or "colour", so
    // anything other than "colour" means plain.
    return thumbnail(*source, args[3], args[4] == "colour");
}

const CommandRegistrar registrar("content", kUsage, runContent);

}  // namespace
}  // namespace tinterra::tool

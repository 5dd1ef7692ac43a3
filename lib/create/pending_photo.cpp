/*
 * Carries a photo path to the create screen through one shared PendingPhoto. hand stores the path
 * and signals, take empties it, and openCreateWith hands the path over before navigating.
 */
#include "create/pending_photo.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <utility>

#include "app/router.h"

namespace tinterra {

void PendingPhoto::hand(const QString& path) {
    // A second hand before a take replaces the first path, so only the latest one waits.
    waiting = path;
    emit handed();
}

std::optional<QString> PendingPhoto::take() {
    return std::exchange(waiting, std::nullopt);
}

const Provider<std::shared_ptr<PendingPhoto>> pendingPhotoProvider("pendingPhotoProvider", [](Ref&) {
    return std::make_shared<PendingPhoto>();
});

std::optional<QString> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        // Directories are skipped, so a drag whose first item is a folder still yields a later
        // file.
        if (!QFileInfo(path).isDir()) return path;
    }
    return std::nullopt;
}

void openCreateWith(StateContainer& container, Router& router, const QString& path) {
    container.read(pendingPhotoProvider)->hand(path);
    // When the create screen is already the current location, it is not pushed a second time.
    if (router.location() != QLatin1String(routes::create)) router.push(QString::fromLatin1(routes::create));
}

}  // namespace tinterra

#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/state_container.h"

class QMimeData;

namespace tinterra {

class Router;

// A photo on its way to the create screen (dropped onto the window): handed over here, taken
// by the screen that shows it, at once when it is already open.
class PendingPhoto : public QObject {
    Q_OBJECT

public:
    void hand(const QString& path);
    // The photo handed over and not taken yet; taking it leaves none.
    std::optional<QString> take();

signals:
    void handed();

private:
    std::optional<QString> waiting;
};

extern const Provider<std::shared_ptr<PendingPhoto>> pendingPhotoProvider;

// The local file that a drag carries, if any: the first URL that names a file on this machine.
std::optional<QString> droppedFile(const QMimeData* data);

// Shows the create screen with the photo at `path`: the one open takes it, else one is pushed.
void openCreateWith(StateContainer& container, Router& router, const QString& path);

}  // namespace tinterra

/*
 * Builds the open-file filter from the image formats Qt can read. It also supplies the PhotoPicker
 * that shows a non-blocking QFileDialog and reports the chosen path through a callback.
 */
#include "create/photo_picker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

namespace tinterra {

QString photoFilter(const QString& name) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    patterns.removeDuplicates();
    patterns.sort();
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

PhotoPicker dialogPhotoPicker() {
    return [](QWidget* parent, const QString& title, const QString& filter,
              std::function<void(const QString&)> picked) {
        // Opened without a nested event loop: the screen may go while the dialog is up.
        auto* dialog = new QFileDialog(
            parent, title, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // The dialog is deleted once it closes, and the connection and the captured callback go
        // with it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [picked = std::move(picked)](const QString& path) {
                             // An empty selection is not passed on, so picked is only ever called
                             // with a path.
                             if (!path.isEmpty()) picked(path);
                         });
        dialog->open();
    };
}

}  // namespace tinterra

/*
 * Checks that the bytes decode as a PNG before it touches the clipboard. It looks for a clipboard
 * only when the application is a QGuiApplication, since a plain QCoreApplication has none.
 */
#include "native/picture_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/method_channel.h"

namespace tinterra::native {

void copyPictureToClipboard(const QByteArray& png) {
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull())
        throw PlatformException(QStringLiteral("invalid_image"), QStringLiteral("Not a PNG image"));
    QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) throw PlatformException(QStringLiteral("unavailable"), QStringLiteral("No clipboard"));
    auto* data = new QMimeData;
    data->setImageData(image);
    // The raw bytes keep the PNG exactly as given, for targets that read image/png.
    data->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(data);  // the clipboard owns it from here
}

}  // namespace tinterra::native

/*
 * Implements the three image methods of the platform channel and registers them with
 * addNativeMethod. Each handler takes its PNG bytes from the argument map and rejects any value
 * that is not a byte array with an "invalid_arguments" PlatformException. It then passes the bytes
 * to the saving, clipboard or printing code. Saving and sharing finish before the first co_return,
 * while printing waits for the player's answer in the dialog.
 */
#include "native/image_actions.h"

#include <QImage>
#include <QList>

#include "native/picture_clipboard.h"
#include "native/picture_printing.h"
#include "native/picture_saving.h"
#include "native/platform_channel_handler.h"
#include "platform/method_channel.h"

namespace tinterra::native {
namespace {

QByteArray pngArgument(const QVariantMap& arguments) {
    const QVariant bytes = arguments.value(QStringLiteral("bytes"));
    if (bytes.typeId() != QMetaType::QByteArray)
        throw PlatformException(QStringLiteral("invalid_arguments"), QStringLiteral("No image bytes"));
    return bytes.toByteArray();
}

QCoro::Task<QVariant> saveImage(const QVariantMap& arguments) {
    savePicture(savedPicturesDirectory(), arguments.value(QStringLiteral("filename")).toString(),
                pngArgument(arguments));
    co_return QVariant(QStringLiteral("pictures"));  // the player is told where it went
}

QCoro::Task<QVariant> shareImage(const QVariantMap& arguments) {
    copyPictureToClipboard(pngArgument(arguments));
    co_return QVariant(QStringLiteral("clipboard"));
}

// The PNG of every sheet to print, in order: "sheets" when given, else the one page.
QList<QByteArray> sheetArguments(const QVariantMap& arguments) {
    const QVariant sheets = arguments.value(QStringLiteral("sheets"));
    // Without a "sheets" entry, the single "bytes" argument is the one page. A "sheets" value that
    // holds an item other than a byte array, or that holds no items, fails with
    // "invalid_arguments".
    if (!sheets.isValid()) return {pngArgument(arguments)};
    QList<QByteArray> pngs;
    for (const QVariant& sheet : sheets.toList()) {
        if (sheet.typeId() != QMetaType::QByteArray)
            throw PlatformException(QStringLiteral("invalid_arguments"), QStringLiteral("No image bytes"));
        pngs.append(sheet.toByteArray());
    }
    if (pngs.isEmpty())
        throw PlatformException(QStringLiteral("invalid_arguments"), QStringLiteral("No image bytes"));
    return pngs;
}

QCoro::Task<QVariant> printImage(const QVariantMap& arguments) {
    QList<QByteArray> sheets = sheetArguments(arguments);
    QString title = arguments.value(QStringLiteral("title")).toString();
    auto printing = printWithDialog(std::move(sheets), std::move(title));
    // false means the player cancelled the dialog; failures come as exceptions from
    // printWithDialog instead.
    const bool printed = co_await std::move(printing);
    co_return QVariant(printed);
}

}  // namespace

void addImageActions() {
    addNativeMethod(QStringLiteral("saveImage"), saveImage);
    addNativeMethod(QStringLiteral("shareImage"), shareImage);
    addNativeMethod(QStringLiteral("printImage"), printImage);
}

}  // namespace tinterra::native

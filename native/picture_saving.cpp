#include "native/picture_saving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include "native/new_file_move.h"
#include "platform/method_channel.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tinterra::native {
namespace {

// A plain name inside the folder: no separators, no leading dot (so neither "." nor ".."), and
// a ".png" ending, whatever the caller sent.
bool isPlainPngName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_. -]{0,200}\\.png$"));
    return plain.match(name).hasMatch();
}

// "name.png", "name (2).png", "name (3).png" …
QString numberedName(const QString& fileName, int number) {
    if (number == 1) return fileName;
    const QString stem = fileName.chopped(4);
    return QStringLiteral("%1 (%2).png").arg(stem).arg(number);
}

bool flushToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

[[noreturn]] void fail(const char* code, const QString& message) {
    throw PlatformException(QString::fromLatin1(code), message);
}

}  // namespace

QString savedPicturesDirectory() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) return {};
    return QDir::cleanPath(pictures + QStringLiteral("/Tinterra"));
}

QString savePicture(const QString& directory, const QString& fileName, const QByteArray& png) {
    if (!isPlainPngName(fileName)) fail("invalid_name", QStringLiteral("Not a plain picture file name"));
    if (QImage::fromData(png, "PNG").isNull()) fail("invalid_image", QStringLiteral("Not a PNG image"));
    if (directory.isEmpty() || !QDir().mkpath(directory))
        fail("unavailable", QStringLiteral("The pictures folder cannot be made"));

    const QString temporaryPath = QStringLiteral("%1/.%2.%3.part")
                                      .arg(directory, fileName)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile temporary(temporaryPath);
    if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail("unavailable", QStringLiteral("The pictures folder cannot be written"));
    const bool written = temporary.write(png) == png.size() && flushToDisk(temporary);
    temporary.close();
    if (!written) {
        temporary.remove();
        fail("write_failed", QStringLiteral("The picture could not be written"));
    }

    // The move never replaces what is there, a link included (even one that points nowhere), so
    // a name taken, also meanwhile, moves on to the next number; nothing is written through a
    // link or copied.
    for (int number = 1; number < 10000; ++number) {
        const QString target = directory + QLatin1Char('/') + numberedName(fileName, number);
        const NewFileMove move = moveToNewName(temporaryPath, target);
        if (move == NewFileMove::taken) continue;
        if (move == NewFileMove::failed) break;
        if (QFileInfo(target).size() != png.size())
            fail("write_failed", QStringLiteral("The picture is incomplete"));
        return target;
    }
    QFile::remove(temporaryPath);
    fail("write_failed", QStringLiteral("The picture could not be put in place"));
}

}  // namespace tinterra::native

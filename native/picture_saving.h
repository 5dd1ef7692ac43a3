#pragma once

#include <QByteArray>
#include <QString>

namespace tinterra::native {

// Where saved pictures go: "Tinterra" in the user's pictures folder; empty when the system names
// no pictures folder.
QString savedPicturesDirectory();

// Writes `png` as `fileName` into `directory` (made when missing) and returns the path written.
// An existing file is never replaced: the name gets " (2)", " (3)" … before its extension. The
// bytes go to a temporary file first, flushed to disk, and only a complete file is renamed into
// place, so a crash leaves no half-written picture behind. Throws PlatformException when the
// name is not a plain file name, the bytes are no image, or the folder cannot be written.
QString savePicture(const QString& directory, const QString& fileName, const QByteArray& png);

}  // namespace tinterra::native

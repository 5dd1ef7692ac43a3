/*
 * Finds the assets folder relative to the running program: "data/assets" beside it when that
 * folder exists, otherwise the cleaned "../share/tinterra".
 */
#include "platform/assets_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tinterra {

QString gameAssetsFolder() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral("data/assets"));
    if (QFileInfo(beside).isDir()) return beside;
    // cleanPath resolves the "..". This second path is returned without checking that it exists.
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/tinterra")));
}

}  // namespace tinterra

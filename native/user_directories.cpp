/*
 * Finds per-user folders from the environment on Unix rather than through Qt's generic lookup.
 * Each function returns empty instead of a guess when nothing usable is set, and the analytics
 * folder is built on the data folder and made on demand.
 */
#include "native/user_directories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tinterra::native {

QString userDataDirectory() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);  // %LOCALAPPDATA%
#else
    // XDG rules: a relative XDG_DATA_HOME is ignored.
    const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)) return QDir::cleanPath(xdgDataHome);
    const QString home = qEnvironmentVariable("HOME");
    // A missing or relative HOME gives empty, so no folder is ever made relative to the working
    // directory.
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) return {};
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
#endif
}

QString userAnalyticsDirectory() {
    const QString data = userDataDirectory();
    if (data.isEmpty()) return {};
    const QString directory = data + QStringLiteral("/tinterra-analytics");
    if (!QDir().mkpath(directory) || !QFileInfo(directory).isWritable()) return {};
    return directory;
}

}  // namespace tinterra::native

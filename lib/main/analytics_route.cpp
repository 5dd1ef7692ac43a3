/*
 * Maps a route path to its analytics area: exact matches for the three tabs and the "/complete/"
 * prefix for completion screens. For example, "/complete/heart-08" gives "complete", while
 * "/library/" and "/" give none.
 */
#include "main/analytics_route.h"

namespace tinterra {

std::optional<QString> analyticsAreaFor(const QString& path) {
    if (path == QStringLiteral("/library")) return QStringLiteral("library");
    if (path == QStringLiteral("/daily")) return QStringLiteral("daily");
    if (path == QStringLiteral("/gallery")) return QStringLiteral("gallery");
    if (path.startsWith(QStringLiteral("/complete/"))) return QStringLiteral("complete");
    return std::nullopt;
}

}  // namespace tinterra

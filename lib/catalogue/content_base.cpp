/*
 * Picks the content base: the non-empty TINTERRA_CONTENT_BASE environment value when the
 * build-time switch allows it, else the compiled-in TINTERRA_CONTENT_BASE.
 */
#include "catalogue/content_base.h"

#include <QByteArray>
#include <QtGlobal>

namespace tinterra {

std::string configuredContentBase() {
    if (contentBaseFollowsEnvironment()) {
        const QByteArray fromEnvironment = qgetenv("TINTERRA_CONTENT_BASE");
        if (!fromEnvironment.isEmpty()) return fromEnvironment.toStdString();
    }
    return TINTERRA_CONTENT_BASE;
}

bool contentBaseFollowsEnvironment() {
    return TINTERRA_CONTENT_BASE_FROM_ENVIRONMENT;
}

}  // namespace tinterra

#include "catalogue/content_base.h"

#include <QByteArray>
#include <QtGlobal>

namespace tinterra {

std::string configuredContentBase() {
    const QByteArray fromEnvironment = qgetenv("TINTERRA_CONTENT_BASE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment.toStdString();
    return TINTERRA_CONTENT_BASE;
}

}  // namespace tinterra

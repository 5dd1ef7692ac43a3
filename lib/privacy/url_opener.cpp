#include "privacy/url_opener.h"

#include <QDesktopServices>

namespace tinterra {

const Provider<UrlOpener> urlOpenerProvider("urlOpenerProvider", [](Ref&) {
    return UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
});

}  // namespace tinterra

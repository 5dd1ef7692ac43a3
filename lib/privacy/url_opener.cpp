/*
 * Defines the header's two providers: the opener passes each address to QDesktopServices::openUrl
 * and returns its result, and the policy address comes from privacyPolicyUrl().
 */
#include "privacy/url_opener.h"

#include <QDesktopServices>

#include "analytics/analytics_settings.h"

namespace tinterra {

const Provider<UrlOpener> urlOpenerProvider("urlOpenerProvider", [](Ref&) {
    return UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
});

const Provider<QString> privacyPolicyAddressProvider("privacyPolicyAddressProvider",
                                                     [](Ref&) { return privacyPolicyUrl(); });

}  // namespace tinterra

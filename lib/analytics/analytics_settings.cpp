/*
 * Decides whether this build may send counts and supplies the build's fixed values: the endpoint
 * and origin macros, the UTC date, the platform name and the privacy page.
 */
#include "analytics/analytics_settings.h"

#include <QDateTime>
#include <QUrl>

namespace tinterra {

bool AnalyticsSettings::endpointAllowed() const {
    const QUrl origin(collectorOrigin);
    // The origin must be a bare HTTPS scheme and host: any path other than "/", a query, a
    // fragment or user info rejects it, as does an empty endpoint.
    if (endpoint.isEmpty() || origin.scheme() != QLatin1String("https") || origin.host().isEmpty() ||
        !(origin.path().isEmpty() || origin.path() == QLatin1String("/")) || origin.hasQuery() ||
        origin.hasFragment() || !origin.userInfo().isEmpty())
        return false;
    // A trailing slash is dropped so the endpoint must equal origin plus one of the two paths
    // exactly, with no other variant accepted.
    const QString base = collectorOrigin.endsWith(u'/') ? collectorOrigin.chopped(1) : collectorOrigin;
    return endpoint == base + QLatin1String(productionPath) || endpoint == base + QLatin1String(testPath);
}

AnalyticsSettings AnalyticsSettings::ofBuild() {
    AnalyticsSettings settings;
    settings.endpoint = QStringLiteral(TINTERRA_COUNTS_ENDPOINT);
    settings.collectorOrigin = QStringLiteral(TINTERRA_COUNTS_ORIGIN);
    return settings;
}

std::string utcToday() {
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).left(10).toStdString();
}

// Chosen at compile time; any system not listed reports "web".
std::string analyticsPlatform() {
#if defined(Q_OS_ANDROID)
    return "android";
#elif defined(Q_OS_IOS)
    return "ios";
#elif defined(Q_OS_MACOS)
    return "macos";
#elif defined(Q_OS_WIN)
    return "windows";
#elif defined(Q_OS_LINUX)
    return "linux";
#else
    return "web";
#endif
}

QString privacyPolicyUrl() {
    return QStringLiteral(TINTERRA_PRIVACY_POLICY_URL);
}

}  // namespace tinterra

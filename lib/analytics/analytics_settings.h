#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

namespace tinterra {

class Clock;

// Where and how the counts session may send counts. Counting needs an endpoint that is exactly
// one of the two collection URLs of the configured collector origin; the standard build names
// no endpoint, so it counts, reads and sends nothing.
struct AnalyticsSettings {
    static constexpr const char* productionPath = "/_metrics/v1/collect/tinterra";
    static constexpr const char* testPath = "/_metrics-qa/v1/collect/tinterra";

    QString endpoint;
    // Scheme and host (and port) of the collection service, without a trailing slash.
    QString collectorOrigin;
    // An upload still running after this long is aborted.
    std::chrono::milliseconds uploadLimit{8000};
    std::chrono::milliseconds tickInterval{1000};
    std::chrono::milliseconds flushInterval{30000};
    // Certificates trusted besides the system's (a test collector). Verification stays on.
    QList<QSslCertificate> extraCaCertificates;
    // The session's stopwatch and the UTC date; null means the real ones.
    const Clock* clock = nullptr;
    std::function<std::string()> today;

    bool endpointAllowed() const;

    // The settings this build was made with.
    static AnalyticsSettings ofBuild();
};

// The current UTC date as YYYY-MM-DD.
std::string utcToday();

// "android", "ios", "macos", "windows", "linux", or "web" for any other system.
std::string analyticsPlatform();

// The privacy-policy page of this build (an HTTPS address whose path is "/privacy").
QString privacyPolicyUrl();

}  // namespace tinterra

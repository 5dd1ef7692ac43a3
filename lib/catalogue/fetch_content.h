#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>
#include <chrono>
#include <functional>

namespace tinterra {

struct FetchOptions {
    // Limit for connecting, for the response headers and for each pause in the body.
    std::chrono::milliseconds timeout{8000};
    // Certificates trusted besides the system's (a test or staging service). Verification is
    // never switched off.
    QList<QSslCertificate> extraCaCertificates;
};

// HTTPS GET of `url` with a fresh client that is closed as soon as the download ends. Redirects
// are not followed. Throws HttpError "Content returned <status>" for any status but 200,
// FormatError "Content is too large" once the declared or received length passes maxBytes,
// TimeoutError when a limit of `options.timeout` passes, ArgumentError for a URL that is not
// HTTPS and Error "Content download failed" when the connection fails.
QCoro::Task<QByteArray> fetchContent(QUrl url, qint64 maxBytes, FetchOptions options = {});

// The download operation as the catalogue source calls it, so tests and tools can set options.
using ContentFetcher = std::function<QCoro::Task<QByteArray>(QUrl url, qint64 maxBytes)>;
ContentFetcher contentFetcher(FetchOptions options = {});

}  // namespace tinterra

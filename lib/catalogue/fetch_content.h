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
    // Limit for the whole download, however steadily the bytes come; zero means the usual
    // deadline for the size limit (downloadDeadline).
    std::chrono::milliseconds deadline{0};
    // Certificates trusted besides the system's (a test or staging service). Verification is
    // never switched off.
    QList<QSslCertificate> extraCaCertificates;
};

// The usual deadline of a download of at most `maxBytes`: half a minute plus the time the
// whole limit takes at 16 KiB a second, so a server that sends a byte now and then cannot hold
// a download (and every refresh that joins it) for ever.
std::chrono::milliseconds downloadDeadline(qint64 maxBytes);

// HTTPS GET of `url` over a fresh connection that is closed as soon as the download ends.
// Redirects are not followed. Throws HttpError "Content returned <status>" for any status but
// 200, FormatError "Content is too large" once the declared or received (decompressed) length
// passes maxBytes, TimeoutError "Content download timed out" when a pause passes
// `options.timeout` or the whole download passes its deadline, ArgumentError for a URL that is
// not HTTPS and Error "Content download failed" when the connection fails or is cut short.
QCoro::Task<QByteArray> fetchContent(QUrl url, qint64 maxBytes, FetchOptions options = {});

// The download operation as the catalogue source calls it, so tests and tools can set options.
using ContentFetcher = std::function<QCoro::Task<QByteArray>(QUrl url, qint64 maxBytes)>;
ContentFetcher contentFetcher(FetchOptions options = {});

}  // namespace tinterra

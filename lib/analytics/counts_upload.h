#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/completion.h"

namespace tinterra {

class HttpsExchange;

// The body of one upload: {"schema":1,"platform":…,"rows":[…]} as compact UTF-8 JSON.
QByteArray countsUploadBody(const std::string& platform, const std::vector<nlohmann::ordered_json>& rows);

// One HTTPS POST of counts with its own client (the one request builder of the game, which sends
// no User-Agent and no Accept-Language). The collector must answer 204; any other status fails
// with "Counts unavailable" as soon as it arrives (the body is never read). After `limit` the
// client is closed, whatever it was doing. Redirects are not followed.
class CountsUpload : public QObject {
    Q_OBJECT
public:
    CountsUpload(const QUrl& endpoint, const QByteArray& body, std::chrono::milliseconds limit,
                 const QList<QSslCertificate>& extraCaCertificates = {});
    ~CountsUpload() override;

    // Completes when the collector accepted the counts; Error "Counts unavailable" for another
    // status, TimeoutError "Counts upload timed out" at the limit, Error "Counts upload failed"
    // when the connection fails or the client was closed.
    QCoro::Task<void> result() const;

    // Closes the client at once, aborting whatever is in flight.
    void close();

private:
    void onStatus();
    void onFinished();
    void fail(std::exception_ptr failure);

    QPointer<HttpsExchange> exchange;
    QTimer limitTimer;
    Completion<void> outcome;
};

}  // namespace tinterra

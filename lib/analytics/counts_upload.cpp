#include "analytics/counts_upload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include "platform/errors.h"

namespace tinterra {

QByteArray countsUploadBody(const std::string& platform, const std::vector<nlohmann::ordered_json>& rows) {
    const nlohmann::ordered_json body{{"schema", 1}, {"platform", platform}, {"rows", rows}};
    return QByteArray::fromStdString(body.dump());
}

CountsUpload::CountsUpload(const QUrl& endpoint, const QByteArray& body, std::chrono::milliseconds limit,
                           const QList<QSslCertificate>& extraCaCertificates)
    : client(new QNetworkAccessManager(this)) {
    QNetworkRequest request(endpoint);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCaCertificates.isEmpty()) tls.addCaCertificates(extraCaCertificates);
    request.setSslConfiguration(tls);

    limitTimer.setSingleShot(true);
    limitTimer.setTimerType(Qt::PreciseTimer);
    connect(&limitTimer, &QTimer::timeout, this,
            [this] { fail(std::make_exception_ptr(TimeoutError("Counts upload timed out"))); });
    limitTimer.start(limit);

    reply = client->post(request, body);
    connect(reply, &QNetworkReply::metaDataChanged, this, &CountsUpload::onStatus);
    connect(reply, &QNetworkReply::finished, this, &CountsUpload::onFinished);
}

CountsUpload::~CountsUpload() {
    close();
}

QCoro::Task<void> CountsUpload::result() const {
    const Completion<void> done = outcome;
    co_await done;
}

void CountsUpload::close() {
    limitTimer.stop();
    if (reply) {
        reply->disconnect(this);
        // A reply that already failed (an error status) is ending anyway; Qt refuses a second error.
        if (reply->error() == QNetworkReply::NoError && !reply->isFinished()) reply->abort();
        reply = nullptr;  // it goes with the client
    }
    outcome.fail(std::make_exception_ptr(Error("Counts upload failed")));
}

void CountsUpload::onStatus() {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    if (status.toInt() == 204) {
        limitTimer.stop();
        outcome.complete();
    } else {
        fail(std::make_exception_ptr(Error("Counts unavailable")));
    }
}

void CountsUpload::onFinished() {
    if (outcome.isDone()) return;
    onStatus();  // a status that arrived with the end of the reply
    if (outcome.isDone()) return;
    fail(std::make_exception_ptr(Error("Counts upload failed")));
}

void CountsUpload::fail(std::exception_ptr failure) {
    outcome.fail(std::move(failure));
    close();
}

}  // namespace tinterra

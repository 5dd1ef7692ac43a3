#include "catalogue/fetch_content.h"

#include <qcoro/qcorosignal.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include "platform/errors.h"

namespace tinterra {
namespace {

// One download: the client, its reply and the watchdog timer. It settles once, with the body
// or an error, and then tells the waiting coroutine through `settled` on a clean stack.
class ContentDownload : public QObject {
    Q_OBJECT
public:
    ContentDownload(QUrl url, qint64 limit, const FetchOptions& options)
        : manager(new QNetworkAccessManager(this)), maxBytes(limit) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(static_cast<int>(options.timeout.count()));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!options.extraCaCertificates.isEmpty()) tls.addCaCertificates(options.extraCaCertificates);
        request.setSslConfiguration(tls);

        watchdog.setSingleShot(true);
        watchdog.setInterval(options.timeout);
        connect(&watchdog, &QTimer::timeout, this,
                [this] { fail(std::make_exception_ptr(TimeoutError("Content download timed out"))); });

        reply = manager->get(request);
        reply->setReadBufferSize(256 * 1024);
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { watchdog.start(); });
        connect(reply, &QNetworkReply::requestSent, this, [this] { watchdog.start(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, &ContentDownload::onHeaders);
        connect(reply, &QNetworkReply::readyRead, this, &ContentDownload::onBody);
        connect(reply, &QNetworkReply::finished, this, &ContentDownload::onFinished);
        watchdog.start();
    }

    // Closes the connection at once; the object itself goes with deleteLater.
    void close() {
        watchdog.stop();
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }

    QByteArray takeBody() {
        if (error) std::rethrow_exception(error);
        return std::move(body);
    }

signals:
    void settled();

private:
    void onHeaders() {
        if (done) return;
        watchdog.start();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            fail(std::make_exception_ptr(HttpError(status.toInt())));
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) tooLarge();
    }

    void onBody() {
        if (done) return;
        watchdog.start();
        // Read no more than one byte past the limit, so an oversized body is never held in full.
        while (!done && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(maxBytes + 1 - body.size());
            body.append(piece);
            if (body.size() > maxBytes) tooLarge();
            if (piece.isEmpty()) break;
        }
    }

    void onFinished() {
        if (done) return;
        onHeaders();
        onBody();
        if (done) return;
        const QNetworkReply::NetworkError problem = reply->error();
        if (problem == QNetworkReply::OperationCanceledError) {
            fail(std::make_exception_ptr(TimeoutError("Content download timed out")));
        } else if (problem != QNetworkReply::NoError ||
                   !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            fail(std::make_exception_ptr(Error("Content download failed")));
        } else {
            settle();
        }
    }

    void tooLarge() { fail(std::make_exception_ptr(FormatError("Content is too large"))); }

    void fail(std::exception_ptr failure) {
        if (done) return;
        error = failure;
        body.clear();
        close();
        settle();
    }

    void settle() {
        done = true;
        watchdog.stop();
        QMetaObject::invokeMethod(this, &ContentDownload::settled, Qt::QueuedConnection);
    }

    QNetworkAccessManager* manager;
    QPointer<QNetworkReply> reply;
    QTimer watchdog;
    qint64 maxBytes;
    QByteArray body;
    std::exception_ptr error;
    bool done = false;
};

}  // namespace

QCoro::Task<QByteArray> fetchContent(QUrl url, qint64 maxBytes, FetchOptions options) {
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        throw ArgumentError("Content URL must be HTTPS");
    }
    auto* download = new ContentDownload(url, maxBytes, options);
    auto settled = qCoro(download, &ContentDownload::settled);
    co_await std::move(settled);
    download->close();
    download->deleteLater();
    co_return download->takeBody();
}

ContentFetcher contentFetcher(FetchOptions options) {
    return [options](QUrl url, qint64 maxBytes) { return fetchContent(std::move(url), maxBytes, options); };
}

}  // namespace tinterra

#include "fetch_content.moc"

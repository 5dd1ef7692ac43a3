#include "catalogue/fetch_content.h"

#include <qcoro/qcorosignal.h>

#include <QCoreApplication>
#include <QTimer>

#include "catalogue/https_exchange.h"
#include "platform/errors.h"

namespace tinterra {
namespace {

// One download: the exchange, its pause timer and its deadline. It settles once, with the body
// or an error, and then tells the waiting coroutine through `settled` on a clean stack.
class ContentDownload : public QObject {
    Q_OBJECT
public:
    ContentDownload(QUrl url, qint64 limit, const FetchOptions& options)
        : exchange(new HttpsExchange({.method = "GET",
                                      .url = url,
                                      .maxBodyBytes = limit,
                                      .extraCaCertificates = options.extraCaCertificates},
                                     this)) {
        pause.setSingleShot(true);
        pause.setInterval(options.timeout);
        connect(&pause, &QTimer::timeout, this, &ContentDownload::timedOut);
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        deadline.setInterval(options.deadline.count() > 0 ? options.deadline : downloadDeadline(limit));
        connect(&deadline, &QTimer::timeout, this, &ContentDownload::timedOut);

        connect(exchange, &HttpsExchange::progress, this, [this] { pause.start(); });
        connect(exchange, &HttpsExchange::headers, this, [this] {
            if (exchange->status() != 200) fail(std::make_exception_ptr(HttpError(exchange->status())));
        });
        connect(exchange, &HttpsExchange::finished, this, [this] { finish(nullptr); });
        connect(exchange, &HttpsExchange::failed, this, [this](HttpsExchange::Failure failure) {
            if (failure == HttpsExchange::Failure::tooLarge) {
                fail(std::make_exception_ptr(FormatError("Content is too large")));
            } else {
                fail(std::make_exception_ptr(Error("Content download failed")));
            }
        });
        // The event loop is over once the program quits: the waiting coroutine hears the end
        // at once, so that it runs to its error and is freed instead of being left suspended.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            connect(application, &QCoreApplication::aboutToQuit, this, [this] {
                fail(std::make_exception_ptr(Error("Content download failed")));
                deliver();
            });
        }
        pause.start();
        deadline.start();
        exchange->start();
    }

    // Closes the connection at once; the object itself goes with deleteLater.
    void close() {
        pause.stop();
        deadline.stop();
        exchange->abort();
    }

    QByteArray takeBody() {
        if (error) std::rethrow_exception(error);
        return exchange->takeBody();
    }

signals:
    void settled();

private:
    void timedOut() { fail(std::make_exception_ptr(TimeoutError("Content download timed out"))); }
    void fail(std::exception_ptr failure) { finish(std::move(failure)); }

    // The first outcome counts; the connection closes with it.
    void finish(std::exception_ptr failure) {
        if (done) return;
        done = true;
        error = std::move(failure);
        close();
        QMetaObject::invokeMethod(this, &ContentDownload::deliver, Qt::QueuedConnection);
    }

    void deliver() {
        if (delivered) return;
        delivered = true;
        emit settled();
    }

    HttpsExchange* exchange;
    QTimer pause;
    QTimer deadline;
    std::exception_ptr error;
    bool done = false;
    bool delivered = false;
};

}  // namespace

std::chrono::milliseconds downloadDeadline(qint64 maxBytes) {
    constexpr qint64 bytesPerSecond = 16 * 1024;
    return std::chrono::seconds(30) + std::chrono::milliseconds(maxBytes * 1000 / bytesPerSecond);
}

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

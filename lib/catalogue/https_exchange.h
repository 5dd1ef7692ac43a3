#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>
#include <memory>

class QSslSocket;

namespace tinterra {

// What one of our requests is. Nothing else goes out: no User-Agent, no Accept-Language,
// nothing that tells about the player's system or language.
struct HttpsRequest {
    QByteArray method = "GET";
    QUrl url;                  // https, with a host
    QByteArray body{};         // sent with Content-Type and Content-Length when not empty
    QByteArray contentType{};  // the body's type
    // The response body is refused beyond this many bytes, counted after decompression.
    qint64 maxBodyBytes = 0;
    // Certificates trusted besides the system's (a test or staging service). Verification of
    // the peer and its name is never switched off.
    QList<QSslCertificate> extraCaCertificates{};
};

// The one place that builds and sends our HTTP requests: one HTTP/1.1 exchange over its own TLS
// connection, closed as soon as the exchange ends. Qt's own client adds a User-Agent and the
// system's Accept-Language to every request and offers no way to leave them out, so this speaks
// the little of HTTP that we need itself. Redirects are never followed (a 3xx is only a status).
// A gzip or deflate body is decompressed as it arrives and only its decompressed size counts
// against the limit, so well-compressed large content loads whole.
//
// Signals may arrive in this order: progress (any number of times, for every step and piece),
// headers once, then finished or failed once. abort() may be called from any slot.
class HttpsExchange : public QObject {
    Q_OBJECT
public:
    enum class Failure { connection, protocol, tooLarge };

    explicit HttpsExchange(HttpsRequest request, QObject* parent = nullptr);
    ~HttpsExchange() override;

    // Opens the connection; nothing is sent before this.
    void start();
    // Closes the connection at once; no signal follows.
    void abort();

    // The final (non-1xx) status, once `headers` was emitted.
    int status() const { return statusCode; }
    // The declared length of an uncompressed body, -1 when none was declared.
    qint64 declaredLength() const { return declared; }
    // The (decompressed) body received so far.
    const QByteArray& body() const { return received; }
    QByteArray takeBody() { return std::move(received); }

signals:
    void progress();
    void headers();
    void finished();
    void failed(tinterra::HttpsExchange::Failure failure);

private:
    enum class Stage { head, lengthBody, chunkSize, chunkData, chunkEnd, trailers, bodyToClose, done };
    class Inflater;

    void onEncrypted();
    void onReadyRead();
    void onDisconnected();
    void parse();
    bool parseHead();
    bool takeLine(QByteArray* line, qsizetype limit);
    void acceptBody(const QByteArray& piece);
    void complete();
    void fail(Failure failure);
    bool ended() const { return stage == Stage::done || stopped; }

    HttpsRequest request;
    QPointer<QSslSocket> socket;
    QByteArray buffer;  // received but not yet parsed
    Stage stage = Stage::head;
    int statusCode = 0;
    qint64 declared = -1;
    qint64 remaining = 0;  // of the declared body or of the current chunk
    std::unique_ptr<Inflater> inflater;
    QByteArray received;
    bool stopped = false;
};

}  // namespace tinterra

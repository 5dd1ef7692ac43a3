#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslServer>
#include <QTcpSocket>
#include <memory>

#include "support/tls_front.h"

namespace tinterra::testing {

// A real HTTPS server on loopback with a certificate made for this run by the openssl command.
// It serves fixed responses by path and can misbehave on request (stall, drip, cut the body
// short, compress it); every request is counted and its head kept. Under Wine the TLS front of
// scripts/wine-run answers TLS for it (tls_front.h).
class HttpsTestServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body{};
        bool declareLength = true;
        qint64 declaredLength = -1;  // overrides the body's length in the header when set
        QByteArray location{};       // a Location header for redirects
        qint64 stallAfter = -1;      // send only this many body bytes, then hang
        qint64 cutAfter = -1;        // send only this many body bytes, then close the connection
        int dripMs = 0;              // send the body one byte at a time, this many ms apart
        bool gzip = false;           // send the body gzip-compressed ("Content-Encoding: gzip")
        // A "Transfer-Encoding" header with this value; the body is sent in chunks when the value
        // ends in "chunked" (and with no Content-Length).
        QByteArray transferEncoding{};
    };

    // Starts listening on 127.0.0.1; returns null (with the reason in `problem`) when the
    // certificate cannot be made.
    static std::unique_ptr<HttpsTestServer> start(QString* problem);
    ~HttpsTestServer() override;

    void serve(const QString& path, Response response);
    void serve(const QString& path, const QByteArray& body) {
        serve(path, Response{.status = 200, .body = body});
    }
    void remove(const QString& path) { routes.remove(path); }

    int hits(const QString& path) const { return counts.value(path); }
    // The request line and headers of the last request for `path`, as received.
    QByteArray lastRequestHead(const QString& path) const { return heads.value(path); }
    int totalHits() const;
    void resetHits() { counts.clear(); }

    // The bytes a `gzip` response sends for `body`.
    static QByteArray gzipped(const QByteArray& body);

    // "https://127.0.0.1:<port>/api/"
    QString baseUrl() const;
    QList<QSslCertificate> certificates() const { return certificate; }
    QString certificateFile() const;

private:
    HttpsTestServer() = default;
    void onConnection();
    void respond(QTcpSocket* socket, const QString& path);
    void drip(QTcpSocket* socket, QByteArray body, int intervalMs);

    std::unique_ptr<QTcpServer> server;
    std::optional<TlsFrontPorts> front;
    QList<QSslCertificate> certificate;
    QMap<QString, Response> routes;
    QMap<QString, int> counts;
    QMap<QString, QByteArray> heads;
    QList<QTcpSocket*> hanging;
};

}  // namespace tinterra::testing

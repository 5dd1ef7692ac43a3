/*
 * Runs a loopback HTTPS server for tests. start loads the key and certificate from the build-time
 * TLS folder. It then listens either with a QSslServer or, under Wine, with plain TCP on the inner
 * port of a TLS front. serve fills the routes by path. onConnection collects each socket's bytes
 * until the blank line ending the request head, counts the path and keeps the head. respond then
 * builds headers from the route's Response and sends the body whole, cut, stalled or one byte at a
 * time. Stalled and dripping sockets are kept in `hanging` and aborted when the server is
 * destroyed.
 */
#include "support/https_test_server.h"

#include <zlib.h>

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace tinterra::testing {

// A window of 15 + 16 makes zlib write a gzip header and trailer. The buffer is sized by
// deflateBound, so one deflate call with Z_FINISH takes the whole body, and the buffer is then
// trimmed to total_out.
QByteArray HttpsTestServer::gzipped(const QByteArray& body) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // +16: gzip
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(body.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Every failure writes its reason through `problem`, which must not be null, and returns null; the
// private constructor makes this the only way to get a server.
std::unique_ptr<HttpsTestServer> HttpsTestServer::start(QString* problem) {
    std::unique_ptr<HttpsTestServer> result(new HttpsTestServer);
    const QString certPath = result->certificateFile();
    const QString keyPath = QStringLiteral(TINTERRA_TEST_TLS_DIR "/key.pem");
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *problem = "no key file";
        return nullptr;
    }
    const QSslKey key(&keyFile, QSsl::Rsa);
    result->certificate = QSslCertificate::fromPath(certPath);
    if (key.isNull() || result->certificate.isEmpty()) {
        *problem = "unreadable certificate or key";
        return nullptr;
    }
    // Port 0 lets the system pick a free port. Under Wine the front's inner port is used with
    // plain TCP, because the front answers TLS itself.
    quint16 port = 0;
    if (runningUnderWine()) {
        result->front = wineTlsFront();
        if (!result->front) {
            *problem = "no TLS front: run under Wine through scripts/wine-run with TINTERRA_TLS_FRONT_DIR";
            return nullptr;
        }
        port = result->front->inner;
        result->server = std::make_unique<QTcpServer>();
    } else {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(result->certificate.front());
        tls.setPrivateKey(key);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server does not ask clients for certificates
        auto tlsServer = std::make_unique<QSslServer>();
        tlsServer->setSslConfiguration(tls);
        result->server = std::move(tlsServer);
    }
    // A QSslServer makes a connection pending only once its TLS handshake is done, so onConnection
    // sees ready, encrypted sockets.
    connect(result->server.get(), &QTcpServer::pendingConnectionAvailable, result.get(),
            &HttpsTestServer::onConnection);
    if (!result->server->listen(QHostAddress::LocalHost, port)) {
        *problem = "cannot listen: " + result->server->errorString();
        return nullptr;
    }
    return result;
}

// Stalled and dripping connections would otherwise stay open; aborting them ends them at once.
HttpsTestServer::~HttpsTestServer() {
    for (QTcpSocket* socket : hanging) socket->abort();
}

void HttpsTestServer::serve(const QString& path, Response response) {
    routes.insert(path, std::move(response));
}

int HttpsTestServer::totalHits() const {
    int total = 0;
    for (int count : counts) total += count;
    return total;
}

// Under Wine, clients must reach the front's port, not the inner one the server listens on.
QString HttpsTestServer::baseUrl() const {
    return QString("https://127.0.0.1:%1/api/").arg(front ? front->front : server->serverPort());
}

// Made once at build time: a test program with threads cannot start a process under ThreadSanitizer.
QString HttpsTestServer::certificateFile() const {
    return QStringLiteral(TINTERRA_TEST_TLS_DIR "/cert.pem");
}

// Each socket is parented to the server so it dies with it. The shared `request` buffer outlives
// each readyRead call and gathers a head that arrives in pieces.
void HttpsTestServer::onConnection() {
    while (server->hasPendingConnections()) {
        QTcpSocket* socket = server->nextPendingConnection();
        if (!socket) continue;
        socket->setParent(this);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            // Only the head matters; any request body is ignored.
            if (!request->contains("\r\n\r\n")) return;
            const QByteArray head = request->left(request->indexOf("\r\n\r\n"));
            // For "GET /api/pic HTTP/1.1", line[1] is "/api/pic", and stripping "/api/" gives
            // "pic", the key for routes, counts and heads. A path without that prefix is kept
            // whole.
            const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
            request->clear();
            QString path = line.size() >= 2 ? QString::fromUtf8(line[1]) : QString();
            if (path.startsWith("/api/")) path = path.mid(5);
            counts[path] += 1;
            heads[path] = head;
            respond(socket, path);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Removing a destroyed socket from `hanging` keeps the destructor from aborting freed
        // memory.
        connect(socket, &QObject::destroyed, this, [this, socket] { hanging.removeAll(socket); });
    }
}

void HttpsTestServer::respond(QTcpSocket* socket, const QString& path) {
    // Unrouted paths get a 404 with the body "not found".
    const Response response = routes.value(path, Response{.status = 404, .body = "not found"});
    QByteArray body = response.gzip ? gzipped(response.body) : response.body;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nConnection: close\r\n";
    if (!response.location.isEmpty()) head += "Location: " + response.location + "\r\n";
    if (response.gzip) head += "Content-Encoding: gzip\r\n";
    // Any value ending in "chunked", in any case, chunks the body, so "gzip, chunked" does too;
    // the header repeats the value as given.
    const bool chunked = response.transferEncoding.toLower().endsWith("chunked");
    if (!response.transferEncoding.isEmpty())
        head += "Transfer-Encoding: " + response.transferEncoding + "\r\n";
    if (chunked) {
        // Chunks of up to 1000 bytes, then the last, empty one.
        QByteArray chunks;
        // Gzip is applied before chunking. A 2500-byte body becomes chunks of 3e8, 3e8 and 1f4
        // (1000, 1000, 500) bytes, then the empty last one.
        for (qsizetype at = 0; at < body.size(); at += 1000) {
            const QByteArray piece = body.mid(at, 1000);
            chunks += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        body = chunks + "0\r\n\r\n";
    } else if (response.declareLength) {
        // declaredLength can claim a size other than what is sent. With declareLength off and no
        // chunking, no length is sent at all, and the body ends when the connection closes.
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "\r\n";
    socket->write(head);
    // Stalling wins over dripping and cutting. Its count covers the chunk framing too, since
    // `body` is already chunked here.
    if (response.stallAfter >= 0) {
        socket->write(body.left(response.stallAfter));
        hanging.append(socket);
        return;
    }
    if (response.dripMs > 0) {
        hanging.append(socket);
        drip(socket, body, response.dripMs);
        return;
    }
    // Closing after a cut leaves the client with fewer bytes than the head announced.
    socket->write(response.cutAfter >= 0 ? body.left(response.cutAfter) : body);
    socket->disconnectFromHost();
}

// The timer belongs to the socket and stops with it, and `sent` is shared across ticks. A 3-byte
// body at 10 ms sends its bytes at 10, 20 and 30 ms and closes at 40 ms.
void HttpsTestServer::drip(QTcpSocket* socket, QByteArray body, int intervalMs) {
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}

}  // namespace tinterra::testing

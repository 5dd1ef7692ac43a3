#include "support/https_test_server.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace tinterra::testing {

std::unique_ptr<HttpsTestServer> HttpsTestServer::start(QString* problem) {
    std::unique_ptr<HttpsTestServer> result(new HttpsTestServer);
    if (!result->dir.isValid()) {
        *problem = "no temporary folder";
        return nullptr;
    }
    const QString certPath = result->certificateFile();
    const QString keyPath = result->dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-keyout", keyPath, "-out", certPath, "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        *problem = "openssl failed: " + QString::fromUtf8(openssl.readAllStandardError());
        return nullptr;
    }
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *problem = "no key file";
        return nullptr;
    }
    const QSslKey key(&keyFile, QSsl::Ec);
    result->certificate = QSslCertificate::fromPath(certPath);
    if (key.isNull() || result->certificate.isEmpty()) {
        *problem = "unreadable certificate or key";
        return nullptr;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(result->certificate.front());
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server does not ask clients for certificates
    result->server.setSslConfiguration(tls);
    connect(&result->server, &QSslServer::pendingConnectionAvailable, result.get(),
            &HttpsTestServer::onConnection);
    if (!result->server.listen(QHostAddress::LocalHost, 0)) {
        *problem = "cannot listen: " + result->server.errorString();
        return nullptr;
    }
    return result;
}

HttpsTestServer::~HttpsTestServer() {
    for (QSslSocket* socket : hanging) socket->abort();
}

void HttpsTestServer::serve(const QString& path, Response response) {
    routes.insert(path, std::move(response));
}

int HttpsTestServer::totalHits() const {
    int total = 0;
    for (int count : counts) total += count;
    return total;
}

QString HttpsTestServer::baseUrl() const {
    return QString("https://127.0.0.1:%1/api/").arg(server.serverPort());
}

QString HttpsTestServer::certificateFile() const {
    return dir.filePath("cert.pem");
}

void HttpsTestServer::onConnection() {
    while (server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server.nextPendingConnection());
        if (!socket) continue;
        socket->setParent(this);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n")) return;
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            request->clear();
            QString path = line.size() >= 2 ? QString::fromUtf8(line[1]) : QString();
            if (path.startsWith("/api/")) path = path.mid(5);
            counts[path] += 1;
            respond(socket, path);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { hanging.removeAll(socket); });
    }
}

void HttpsTestServer::respond(QSslSocket* socket, const QString& path) {
    const Response response = routes.value(path, Response{.status = 404, .body = "not found"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nConnection: close\r\n";
    if (!response.location.isEmpty()) head += "Location: " + response.location + "\r\n";
    if (response.declareLength) {
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "\r\n";
    socket->write(head);
    if (response.stallAfter >= 0) {
        socket->write(response.body.left(response.stallAfter));
        hanging.append(socket);
        return;
    }
    socket->write(response.body);
    socket->disconnectFromHost();
}

}  // namespace tinterra::testing

/*
 * Carries one HTTP/1.1 request and its response over a QSslSocket that the exchange owns. start
 * opens the TLS connection, and onEncrypted writes the head built by requestHead. Each readyRead
 * appends to buffer and runs parse, a state machine over Stage that reads the head, then a body
 * bounded by length, sent in chunks or read until close. Body bytes go through acceptBody, which
 * inflates gzip or deflate and enforces maxBodyBytes on the result. complete and fail are the only
 * exits: each ends the exchange, detaches the socket and emits once, and the ended() guard turns
 * any later call into a no-op.
 */
#include "catalogue/https_exchange.h"

#include <zlib.h>

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <algorithm>

namespace tinterra {
namespace {

constexpr qsizetype kHeadLimit = 64 * 1024;   // status line and headers of one response
constexpr qsizetype kLineLimit = 8 * 1024;    // a chunk size line or a trailer
// Capping QSslSocket's read buffer makes the socket stop pulling from the network while this many
// bytes wait unread.
constexpr qint64 kSocketBuffer = 256 * 1024;  // received bytes held before the body takes them

QByteArray hostHeader(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded);
    // An IPv6 literal needs brackets in Host. The port is added only when the URL names one, so an
    // implicit 443 stays implicit.
    QByteArray value = QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol
                           ? "[" + host.toLatin1() + "]"
                           : host.toLatin1();
    if (url.port() != -1) value += ":" + QByteArray::number(url.port());
    return value;
}

QByteArray requestHead(const HttpsRequest& request) {
    // Only path and query go on the request line; an empty path becomes "/".
    QByteArray target =
        request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty()) target = "/";
    QByteArray head = request.method + " " + target + " HTTP/1.1\r\n";
    head += "Host: " + hostHeader(request.url) + "\r\n";
    head += "Accept-Encoding: gzip, deflate\r\n";
    // With the connection closed after the response, a body that has neither a length nor chunks
    // ends at disconnect (bodyToClose).
    head += "Connection: close\r\n";
    // A GET carries no Content-Length. Every other method sends one, even for an empty body.
    if (request.method != "GET") {
        if (!request.contentType.isEmpty()) head += "Content-Type: " + request.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    return head + "\r\n";
}

}  // namespace

// A gzip or zlib stream decompressed piece by piece; concatenated gzip members are one body.
class HttpsExchange::Inflater {
public:
    // ready stays false if zlib fails to initialise, and feed then reports corrupt for every
    // input.
    Inflater() { ready = inflateInit2(&stream, 15 + 32) == Z_OK; }  // +32: gzip or zlib header
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    enum class Outcome { fine, tooLarge, corrupt };

    Outcome feed(const QByteArray& input, QByteArray& out, qint64 limit) {
        if (!ready) return Outcome::corrupt;
        // fed records whether any compressed byte arrived, so an empty body still counts as whole.
        fed = fed || !input.isEmpty();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = static_cast<uInt>(input.size());
        unsigned char piece[64 * 1024];
        while (stream.avail_in > 0) {
            // Input that follows the end of a stream starts another gzip member, so the stream is
            // reset instead of failing on trailing bytes.
            if (ended) {
                if (inflateReset(&stream) != Z_OK) return Outcome::corrupt;
                ended = false;
            }
            stream.next_out = piece;
            stream.avail_out = sizeof piece;
            const int result = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible in this pass, so it is not treated
            // as corruption.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return Outcome::corrupt;
            const qsizetype produced = static_cast<qsizetype>(sizeof piece - stream.avail_out);
            // The limit is checked against decompressed output before appending, so out never
            // grows past it.
            if (out.size() + produced > limit) return Outcome::tooLarge;
            out.append(reinterpret_cast<const char*>(piece), produced);
            if (result == Z_STREAM_END) ended = true;
            if (result == Z_BUF_ERROR && produced == 0) break;  // needs more input
        }
        return Outcome::fine;
    }

    // Whether the body so far is whole: nothing, or streams that all reached their end.
    bool whole() const { return !fed || ended; }

private:
    z_stream stream{};
    bool ready = false;
    bool ended = false;
    bool fed = false;
};

HttpsExchange::HttpsExchange(HttpsRequest what, QObject* parent)
    : QObject(parent), request(std::move(what)) {}

// Aborting on destruction detaches the socket, so no slot of an exchange being destroyed runs.
HttpsExchange::~HttpsExchange() {
    abort();
}

void HttpsExchange::start() {
    // The socket is a child of the exchange and goes with it; being a QPointer, socket reads null
    // once it is gone.
    socket = new QSslSocket(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Extra certificates are added to the default CA list, not put in its place.
    if (!request.extraCaCertificates.isEmpty()) tls.addCaCertificates(request.extraCaCertificates);
    socket->setSslConfiguration(tls);
    socket->setReadBufferSize(kSocketBuffer);
    // State changes and written bytes count as progress, so a slow handshake or upload still shows
    // activity.
    connect(socket, &QAbstractSocket::stateChanged, this, [this] {
        if (!ended()) emit progress();
    });
    connect(socket, &QSslSocket::encrypted, this, &HttpsExchange::onEncrypted);
    connect(socket, &QIODevice::bytesWritten, this, [this] {
        if (!ended()) emit progress();
    });
    connect(socket, &QIODevice::readyRead, this, &HttpsExchange::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpsExchange::onDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A close by the server is handled like a disconnect, because a body read until close ends
        // exactly this way.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            onDisconnected();
        } else {
            fail(Failure::connection);  // refused, unreachable, or a certificate that does not verify
        }
    });
    // The host name is the name the certificate must carry.
    socket->connectToHostEncrypted(request.url.host(), static_cast<quint16>(request.url.port(443)));
}

void HttpsExchange::abort() {
    stopped = true;
    if (socket) {
        // Detaching first means the abort's own state changes and errors reach no slot here, so
        // abort emits nothing.
        socket->disconnect(this);
        socket->abort();
    }
}

void HttpsExchange::onEncrypted() {
    if (ended()) return;
    socket->write(requestHead(request));
    if (!request.body.isEmpty()) socket->write(request.body);
    emit progress();
}

void HttpsExchange::onReadyRead() {
    if (ended()) return;
    // Bytes accumulate in buffer; parse consumes what it can and leaves a partial head, line or
    // chunk for the next read.
    buffer += socket->readAll();
    emit progress();
    parse();
}

void HttpsExchange::onDisconnected() {
    if (ended()) return;
    // Bytes that arrived with the close are parsed before the ending is judged.
    buffer += socket->readAll();
    parse();
    if (ended()) return;
    // Only a body read until close may end at disconnect. At any other stage the response was cut
    // short.
    if (stage == Stage::bodyToClose) {
        complete();
    } else {
        fail(Failure::connection);  // cut short
    }
}

// Without a newline, a buffer already longer than limit fails, so a peer cannot grow a line
// without bound. The returned line loses its "\n" or "\r\n".
bool HttpsExchange::takeLine(QByteArray* line, qsizetype limit) {
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > limit) fail(Failure::protocol);
        return false;
    }
    if (end > limit) {
        fail(Failure::protocol);
        return false;
    }
    *line = buffer.left(end);
    if (line->endsWith('\r')) line->chop(1);
    buffer.remove(0, end + 1);
    return true;
}

// Reads one response head; false when more bytes are needed or the exchange ended. An interim
// (1xx) head is dropped and the stage stays at the head: the real answer follows.
bool HttpsExchange::parseHead() {
    qsizetype end = buffer.indexOf("\r\n\r\n");
    qsizetype separator = 4;
    // A bare "\n\n" is also accepted, whichever separator comes first. separator holds its length,
    // so exactly the head and its separator are removed.
    if (const qsizetype bare = buffer.indexOf("\n\n"); bare >= 0 && (end < 0 || bare < end)) {
        end = bare;
        separator = 2;
    }
    if (end < 0) {
        // With no head end in sight, more than 64 KiB buffered fails instead of waiting without
        // bound.
        if (buffer.size() > kHeadLimit) fail(Failure::protocol);
        return false;
    }
    if (end > kHeadLimit) {
        fail(Failure::protocol);
        return false;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + separator);

    // "HTTP/1.1 200 OK" splits into three words; the second must be a number from 100 to 999.
    const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
    bool numeric = false;
    const int code = statusLine.size() >= 2 ? statusLine[1].toInt(&numeric) : 0;
    if (!statusLine.front().startsWith("HTTP/1.") || !numeric || code < 100 || code > 999) {
        fail(Failure::protocol);
        return false;
    }
    // A 101 would switch protocols, which this exchange cannot follow.
    if (code == 101) {
        fail(Failure::protocol);
        return false;
    }
    if (code < 200) return true;

    qint64 length = -1;
    bool chunked = false;
    QByteArray encoding;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool valid = false;
            const qint64 parsed = value.toLongLong(&valid);
            // Repeated Content-Length headers must agree, and a negative or non-numeric value
            // fails.
            if (!valid || parsed < 0 || (length >= 0 && parsed != length)) {
                fail(Failure::protocol);
                return false;
            }
            length = parsed;
        } else if (name == "transfer-encoding") {
            // Chunks alone: a coding under them (gzip, chunked) would reach the caller still coded.
            const QByteArray coding = value.toLower();
            chunked = coding == "chunked";
            if (!chunked && coding != "identity") {
                fail(Failure::protocol);
                return false;
            }
        } else if (name == "content-encoding") {
            encoding = value.toLower();
        }
    }
    // Only gzip, x-gzip and deflate get an inflater. Any coding other than identity fails.
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        inflater = std::make_unique<Inflater>();
    } else if (!encoding.isEmpty() && encoding != "identity") {
        fail(Failure::protocol);
        return false;
    }

    statusCode = code;
    // A declared length is reported only for an uncompressed body without chunks; otherwise it is
    // -1.
    declared = inflater || chunked ? -1 : length;
    // A listener may abort from headers, as on a non-200 status, so ended() is checked right after
    // the emit.
    emit headers();
    if (ended()) return false;
    // With declared at -1 this check never trips; such bodies are limited piece by piece in
    // acceptBody.
    if (declared > request.maxBodyBytes) {
        fail(Failure::tooLarge);
        return false;
    }
    // HEAD, 204 and 304 responses carry no body, whatever their headers say.
    if (request.method == "HEAD" || code == 204 || code == 304) {
        complete();
    } else if (chunked) {
        stage = Stage::chunkSize;
    } else if (length >= 0) {
        remaining = length;
        stage = Stage::lengthBody;
        // A Content-Length of 0 completes at once instead of waiting for bytes that never come.
        if (remaining == 0) complete();
    } else {
        stage = Stage::bodyToClose;
    }
    return !ended();
}

void HttpsExchange::parse() {
    while (!ended()) {
        switch (stage) {
            case Stage::head:
                if (!parseHead()) return;
                break;
            case Stage::lengthBody:
            case Stage::chunkData: {
                if (buffer.isEmpty()) return;
                // At most what the length or chunk still owes is taken; extra bytes stay in buffer
                // for the next stage.
                const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(remaining, buffer.size()));
                const QByteArray piece = buffer.left(taken);
                buffer.remove(0, taken);
                remaining -= taken;
                acceptBody(piece);
                if (ended() || remaining > 0) break;
                if (stage == Stage::lengthBody) {
                    complete();
                } else {
                    stage = Stage::chunkEnd;
                }
                break;
            }
            case Stage::chunkSize: {
                QByteArray line;
                if (!takeLine(&line, kLineLimit)) return;
                const QByteArray digits =
                    line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed();
                bool valid = false;
                // At most fifteen hex digits keep the value below 2^60, so toLongLong cannot
                // overflow. For example "1a;name=x" gives digits "1a" and size 26.
                const qint64 size = digits.size() <= 15 ? digits.toLongLong(&valid, 16) : -1;
                if (!valid || size < 0) {
                    fail(Failure::protocol);
                    return;
                }
                remaining = size;
                // A zero-size chunk ends the data, and trailers follow.
                stage = size == 0 ? Stage::trailers : Stage::chunkData;
                break;
            }
            case Stage::chunkEnd: {
                QByteArray line;
                // Chunk data must be followed by an empty line; with limit 2, anything else in its
                // place fails.
                if (!takeLine(&line, 2)) return;
                if (!line.isEmpty()) {
                    fail(Failure::protocol);
                    return;
                }
                stage = Stage::chunkSize;
                break;
            }
            case Stage::trailers: {
                QByteArray line;
                if (!takeLine(&line, kLineLimit)) return;
                // Trailer lines are read and dropped, and the empty line completes the response.
                if (line.isEmpty()) complete();
                break;
            }
            case Stage::bodyToClose: {
                if (buffer.isEmpty()) return;
                // Moving the whole buffer avoids a copy; this body ends only at disconnect.
                const QByteArray piece = std::move(buffer);
                buffer.clear();
                acceptBody(piece);
                break;
            }
            case Stage::done:
                return;
        }
    }
}

void HttpsExchange::acceptBody(const QByteArray& piece) {
    // With an inflater every outcome returns inside the switch, so the plain limit below applies
    // only to uncompressed bodies.
    if (inflater) {
        switch (inflater->feed(piece, received, request.maxBodyBytes)) {
            case Inflater::Outcome::fine:
                return;
            case Inflater::Outcome::tooLarge:
                fail(Failure::tooLarge);
                return;
            case Inflater::Outcome::corrupt:
                fail(Failure::protocol);
                return;
        }
    }
    // The check comes before the append, so received never exceeds maxBodyBytes.
    if (received.size() + piece.size() > request.maxBodyBytes) {
        fail(Failure::tooLarge);
        return;
    }
    received += piece;
}

void HttpsExchange::complete() {
    if (ended()) return;
    if (inflater && !inflater->whole()) {
        fail(Failure::protocol);  // the compressed stream was cut short
        return;
    }
    stage = Stage::done;
    // The socket is detached before abort, so its disconnect cannot reach onDisconnected once the
    // exchange is done.
    if (socket) {
        socket->disconnect(this);
        socket->abort();
    }
    emit finished();
}

void HttpsExchange::fail(Failure failure) {
    // Because of the ended() guard, the first outcome wins: a later failure, or a fail after
    // complete, emits nothing.
    if (ended()) return;
    abort();
    emit failed(failure);
}

}  // namespace tinterra

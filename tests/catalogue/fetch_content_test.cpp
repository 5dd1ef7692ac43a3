#include "catalogue/fetch_content.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <set>

#include "catalogue/content_rules.h"
#include "platform/errors.h"
#include "support/https_test_server.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::awaitError;
using testing::awaitValue;
using testing::HttpsTestServer;

class FetchContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString problem;
        server = HttpsTestServer::start(&problem);
        ASSERT_TRUE(server) << problem.toStdString();
        options.extraCaCertificates = server->certificates();
        options.timeout = 400ms;  // short so the stall tests need not wait the real 8 s
    }

    QUrl url(const QString& path) const { return QUrl(server->baseUrl() + path); }
    QCoro::Task<QByteArray> fetch(const QString& path, qint64 limit = 100) {
        return fetchContent(url(path), limit, options);
    }

    std::unique_ptr<HttpsTestServer> server;
    FetchOptions options;
};

TEST_F(FetchContentTest, ReturnsTheBody) {
    server->serve("manifest.json", QByteArray("{\"version\":1}"));
    EXPECT_EQ(awaitValue(fetch("manifest.json")), QByteArray("{\"version\":1}"));
    EXPECT_EQ(server->hits("manifest.json"), 1);
}

TEST_F(FetchContentTest, BodyOfExactlyTheLimitPasses) {
    server->serve("a", QByteArray(100, 'x'));
    EXPECT_EQ(awaitValue(fetch("a")).size(), 100);
}

TEST_F(FetchContentTest, BodyOfExactlyTheLimitEndingWithTheConnectionPasses) {
    if (testing::runningUnderWine()) GTEST_SKIP() << testing::kWineMissesServerClose;
    server->serve(
        "b", HttpsTestServer::Response{.status = 200, .body = QByteArray(100, 'y'), .declareLength = false});
    EXPECT_EQ(awaitValue(fetch("b")).size(), 100);
}

TEST_F(FetchContentTest, FailuresCarryTheirMessages) {
    server->serve("moved",
                  HttpsTestServer::Response{.status = 302, .body = "", .location = "https://127.0.0.1/x"});
    server->serve("gone", HttpsTestServer::Response{.status = 404, .body = "nope"});
    server->serve("error", HttpsTestServer::Response{.status = 500, .body = ""});
    server->serve("declared", HttpsTestServer::Response{
                                  .status = 200, .body = "", .declaredLength = 101, .stallAfter = 0});
    server->serve("undeclared", HttpsTestServer::Response{
                                    .status = 200, .body = QByteArray(5000, 'x'), .declareLength = false});
    server->serve("stall",
                  HttpsTestServer::Response{.status = 200, .body = QByteArray(50, 'x'), .stallAfter = 20});
    server->serve("silent",
                  HttpsTestServer::Response{
                      .status = 200, .body = QByteArray(50, 'x'), .declareLength = false, .stallAfter = 0});
    struct Case {
        const char* path;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{{"moved", "Content returned 302"},
                                           {"gone", "Content returned 404"},
                                           {"unknown", "Content returned 404"},
                                           {"error", "Content returned 500"},
                                           {"declared", "Content is too large"},
                                           {"undeclared", "Content is too large"},
                                           {"stall", "Content download timed out"},
                                           {"silent", "Content download timed out"}}) {
        EXPECT_EQ(awaitError<Error>(fetch(c.path)), c.message) << c.path;
    }
    EXPECT_EQ(server->hits("moved"), 1);
    EXPECT_EQ(server->totalHits(), 8) << "the redirect was not followed";
}

TEST_F(FetchContentTest, UntrustedCertificateFails) {
    server->serve("a", QByteArray("x"));
    options.extraCaCertificates.clear();
    EXPECT_EQ(awaitError<Error>(fetch("a")), "Content download failed");
}

TEST_F(FetchContentTest, RefusesPlainHttp) {
    EXPECT_EQ(awaitError<ArgumentError>(fetchContent(QUrl("http://127.0.0.1/x"), 10, options)),
              "Content URL must be HTTPS");
}

// The names of the headers a request carried, in lower case, as the server received them.
std::set<std::string> headerNames(const QByteArray& head) {
    std::set<std::string> names;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const qsizetype colon = lines[index].indexOf(':');
        if (colon > 0) names.insert(lines[index].left(colon).trimmed().toLower().toStdString());
    }
    return names;
}

TEST_F(FetchContentTest, ARequestTellsNothingAboutThePlayer) {
    server->serve("manifest.json", QByteArray("{}"));
    awaitValue(fetch("manifest.json"));
    const QByteArray head = server->lastRequestHead("manifest.json");
    EXPECT_TRUE(head.startsWith("GET /api/manifest.json HTTP/1.1\r\n")) << head.toStdString();
    EXPECT_EQ(headerNames(head), (std::set<std::string>{"host", "accept-encoding", "connection"}))
        << head.toStdString();
}

// A server that sends a byte now and then never pauses long enough for the pause limit; the
// deadline of the whole download ends it.
TEST_F(FetchContentTest, ADripFeedFailsAtTheDeadline) {
    server->serve("drip", HttpsTestServer::Response{.body = QByteArray(2000, 'x'), .dripMs = 50});
    options.deadline = 1200ms;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(awaitError<Error>(fetch("drip", 4000)), "Content download timed out");
    EXPECT_GE(waited.elapsed(), 1200);
}

// The program quitting ends a download at once, so that nothing stays suspended past the loop.
TEST_F(FetchContentTest, QuittingEndsADownloadAtOnce) {
    server->serve("stall",
                  HttpsTestServer::Response{.status = 200, .body = QByteArray(50, 'x'), .stallAfter = 20});
    options.timeout = 20s;
    QTimer::singleShot(200ms, [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    });
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(awaitError<Error>(fetch("stall")), "Content download failed");
    EXPECT_LT(waited.elapsed(), 10'000);
}

TEST_F(FetchContentTest, TheUsualDeadlineGrowsWithTheSizeLimit) {
    EXPECT_EQ(downloadDeadline(0), 30s);
    EXPECT_EQ(downloadDeadline(content::kManifestLimit), 94s);
    EXPECT_EQ(downloadDeadline(content::kPictureLimit), 1054s);
}

// Text content compresses very well; only the decompressed size counts against the limit, so a
// large picture from a compressing server arrives whole, and a small compressed body that
// unpacks past the limit is refused as soon as it does.
TEST_F(FetchContentTest, CompressedBodiesCountTheirDecompressedBytes) {
    // Rows of 512 cells in large flat regions, as in the frames of a big animated picture.
    QByteArray text;
    for (int row = 0; text.size() < 12 * 1024 * 1024; ++row)
        text += QByteArray(row % 8 * 8, '0') + QByteArray(512 - row % 8 * 8, '1') + '\n';
    ASSERT_GE(text.size() / HttpsTestServer::gzipped(text).size(), 200);
    options.timeout = 10s;  // the server takes a while to compress 12 MB before it answers
    server->serve("big.pix", HttpsTestServer::Response{.body = text, .gzip = true});
    EXPECT_EQ(awaitValue(fetch("big.pix", content::kPictureLimit)), text);
    const QByteArray head = server->lastRequestHead("big.pix");
    EXPECT_TRUE(head.contains("Accept-Encoding: gzip")) << head.toStdString();

    EXPECT_EQ(awaitError<Error>(fetch("big.pix", 1024 * 1024)), "Content is too large");
}

// Chunks are the one transfer coding a client must read; any other (gzip under chunked, say)
// would reach the game still coded, so it is refused as a broken answer.
TEST_F(FetchContentTest, OnlyTheChunkedTransferCodingIsRead) {
    const QByteArray body = QByteArray(2500, 'a') + QByteArray(10, 'b');
    struct Case {
        QByteArray coding;
        bool read;
    };
    for (const Case& c :
         {Case{"chunked", true}, Case{"Chunked", true}, Case{"identity", true}, Case{"gzip, chunked", false},
          Case{"deflate", false}, Case{"x-compress, chunked", false}}) {
        SCOPED_TRACE(c.coding.toStdString());
        server->serve("coded", HttpsTestServer::Response{.body = body, .transferEncoding = c.coding});
        if (c.read) {
            EXPECT_EQ(awaitValue(fetch("coded", 10000)), body);
        } else {
            EXPECT_EQ(awaitError<Error>(fetch("coded", 10000)), "Content download failed");
        }
    }
}

TEST_F(FetchContentTest, ABodyCutShortFails) {
    if (testing::runningUnderWine()) GTEST_SKIP() << testing::kWineMissesServerClose;
    server->serve("cut", HttpsTestServer::Response{.body = QByteArray(100, 'x'), .cutAfter = 50});
    EXPECT_EQ(awaitError<Error>(fetch("cut")), "Content download failed");
    server->serve("cut.pix", HttpsTestServer::Response{.body = QByteArray(5000, '1'),
                                                       .declareLength = false,
                                                       .cutAfter = 12,  // inside the compressed stream
                                                       .gzip = true});
    EXPECT_EQ(awaitError<Error>(fetch("cut.pix", content::kPictureLimit)), "Content download failed");
}

TEST_F(FetchContentTest, DeadServerFails) {
    // The port of a listener that has gone: nobody answers there (under Wine the server's own
    // address stays open, on the TLS front).
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const QUrl dead(QString("https://127.0.0.1:%1/api/a").arg(gone.serverPort()));
    gone.close();
    server.reset();
    EXPECT_EQ(awaitError<Error>(fetchContent(dead, 10, options)), "Content download failed");
}

}  // namespace
}  // namespace tinterra

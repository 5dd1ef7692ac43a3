/*
 * Tests for countsUploadBody's JSON layout and for CountsUpload against the loopback HTTPS
 * collector shared by CollectorServerTest. Each upload is judged by the message its result ends
 * with, "" when accepted. Only a 204 answer is accepted, and other statuses and redirects are
 * refused without following. The request carries a fixed set of headers. A server whose
 * certificate is not supplied receives no request. Stalls and silent handshakes are cut off at the
 * given limit, and close() ends an upload at once with a failure.
 */
#include "analytics/counts_upload.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <memory>

#include "counts_support.h"
#include "platform/errors.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::awaitError;
using testing::HttpsTestServer;

TEST(CountsUploadBody, HoldsSchemaPlatformAndRowsInOrder) {
    const std::vector<nlohmann::ordered_json> rows = {
        {{"activity", "app"}, {"measure", "app_open"}, {"stage", "none"}, {"control", "none"}, {"value", 1}},
    };
    // Members come out as schema, platform, rows, and each row keeps its own member order, since
    // ordered_json preserves insertion order.
    EXPECT_EQ(countsUploadBody("linux", rows),
              QByteArray(R"({"schema":1,"platform":"linux","rows":[{"activity":"app","measure":"app_open",)"
                         R"("stage":"none","control":"none","value":1}]})"));
    // No rows still gives an empty array rather than omitting the member.
    EXPECT_EQ(countsUploadBody("web", {}), QByteArray(R"({"schema":1,"platform":"web","rows":[]})"));
}

class CountsUploadTest : public testing::CollectorServerTest {
protected:
    // The collector origin from collectorSettings plus collectPath.
    QUrl endpoint() const { return QUrl(testing::collectorSettings(*server).endpoint); }

    // The message the upload ends with ("" when the collector accepted it).
    std::string upload(std::chrono::milliseconds limit = 8s, bool trustServer = true) {
        // With trustServer false an empty certificate list is passed, so nothing makes the
        // loopback server's certificate acceptable.
        auto* sending = new CountsUpload(endpoint(), countsUploadBody("linux", {}), limit,
                                         trustServer ? server->certificates() : QList<QSslCertificate>{});
        std::string outcome = awaitError<Error>(sending->result());
        delete sending;
        return outcome;
    }
};

TEST_F(CountsUploadTest, OnlyNoContentCountsAsAccepted) {
    struct Case {
        int status;
        const char* outcome;
    };
    // Every refused status maps to the same "Counts unavailable", kept apart from the transport
    // failure and timeout messages checked below.
    for (const Case& c : std::vector<Case>{{204, ""},
                                           {200, "Counts unavailable"},
                                           {201, "Counts unavailable"},
                                           {404, "Counts unavailable"},
                                           {500, "Counts unavailable"}}) {
        SCOPED_TRACE(c.status);
        // SetUp resets the hits once per test, so each case resets them itself.
        server->resetHits();
        server->serve(testing::collectPath, HttpsTestServer::Response{.status = c.status, .body = {}});
        EXPECT_EQ(upload(), c.outcome);
        // Exactly one request per upload: a refused answer is not retried.
        EXPECT_EQ(server->hits(testing::collectPath), 1);
    }
}

// The collector learns the counts and nothing else: no User-Agent, no language of the child.
TEST_F(CountsUploadTest, TheRequestCarriesOnlyWhatTheUploadNeeds) {
    server->serve(testing::collectPath, HttpsTestServer::Response{.status = 204, .body = {}});
    EXPECT_EQ(upload(), "");
    const QByteArray head = server->lastRequestHead(testing::collectPath);
    EXPECT_TRUE(head.startsWith(QByteArray("POST ") + testing::collectPath + " HTTP/1.1\r\n"))
        << head.toStdString();
    QStringList names;
    // Each header line after the request line is cut at its colon and lowercased; sorting then
    // makes order and case irrelevant.
    for (const QByteArray& line : head.split('\n').mid(1))
        names << QString::fromLatin1(line.left(line.indexOf(':'))).toLower();
    names.sort();
    // Exactly these five names, so no User-Agent or Accept-Language is sent.
    EXPECT_EQ(names, (QStringList{"accept-encoding", "connection", "content-length", "content-type", "host"}))
        << head.toStdString();
    EXPECT_TRUE(head.contains("Content-Type: application/json; charset=utf-8\r\n"));
}

TEST_F(CountsUploadTest, ARedirectIsAFailureAndNotFollowed) {
    server->serve(testing::collectPath,
                  HttpsTestServer::Response{
                      .status = 302, .body = {}, .location = server->baseUrl().toUtf8() + "moved"});
    server->serve("moved", HttpsTestServer::Response{.status = 204, .body = {}});
    EXPECT_EQ(upload(), "Counts unavailable");
    EXPECT_EQ(server->hits("moved"), 0);
}

TEST_F(CountsUploadTest, AnUntrustedCollectorGetsNothing) {
    server->serve(testing::collectPath, HttpsTestServer::Response{.status = 204, .body = {}});
    // The handshake is rejected before any HTTP is sent, which gives the transport failure
    // message; totalHits confirms that no path was reached.
    EXPECT_EQ(upload(8s, false), "Counts upload failed");
    EXPECT_EQ(server->totalHits(), 0);
}

TEST_F(CountsUploadTest, AStalledCollectorIsCutOffAtTheLimit) {
    // The answer starts with an interim "100" and then nothing more comes.
    server->serve(testing::collectPath,
                  HttpsTestServer::Response{.status = 100, .body = {}, .stallAfter = 0});
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(upload(400ms), "Counts upload timed out");
    // The timeout fires no earlier than the limit.
    EXPECT_GE(waited.elapsed(), 400);
    // The request did arrive; only the answer stalled.
    EXPECT_EQ(server->hits(testing::collectPath), 1);
}

TEST_F(CountsUploadTest, ACollectorThatNeverAnswersTheHandshakeIsCutOffToo) {
    // A plain TCP listener on a free port accepts the connection but never answers the TLS
    // handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QUrl url(
        QStringLiteral("https://127.0.0.1:%1%2").arg(silent.serverPort()).arg(testing::collectPath));
    // No extra certificates are given here; the limit applies before any HTTP exchange starts.
    auto sending = std::make_unique<CountsUpload>(url, countsUploadBody("linux", {}), 300ms);
    EXPECT_EQ(awaitError<Error>(sending->result()), "Counts upload timed out");
}

TEST_F(CountsUploadTest, ClosingEndsTheUploadAtOnce) {
    server->serve(testing::collectPath,
                  HttpsTestServer::Response{.status = 100, .body = {}, .stallAfter = 0});
    auto sending =
        std::make_unique<CountsUpload>(endpoint(), countsUploadBody("linux", {}), 8s, server->certificates());
    // Closing 50 ms in, while the answer stalls, ends with the failure message rather than waiting
    // for the 8 s limit or reporting a timeout.
    QTimer::singleShot(50ms, sending.get(), [&sending] { sending->close(); });
    EXPECT_EQ(awaitError<Error>(sending->result()), "Counts upload failed");
}

}  // namespace
}  // namespace tinterra

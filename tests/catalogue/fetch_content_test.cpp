#include "catalogue/fetch_content.h"

#include <gtest/gtest.h>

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
    server->serve(
        "b", HttpsTestServer::Response{.status = 200, .body = QByteArray(100, 'y'), .declareLength = false});
    EXPECT_EQ(awaitValue(fetch("a")).size(), 100);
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

TEST_F(FetchContentTest, DeadServerFails) {
    const QUrl dead = url("a");
    server.reset();
    EXPECT_EQ(awaitError<Error>(fetchContent(dead, 10, options)), "Content download failed");
}

}  // namespace
}  // namespace tinterra

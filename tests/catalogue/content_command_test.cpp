/*
 * End-to-end tests of the tinterra-tool "content" command against a local HTTPS test server. SetUp
 * starts the server, reads the shipped catalogue from the default asset root, and serves every
 * file of one published batch that holds the picture zz-cat. withCa adds the server's certificate
 * so the tool trusts it. runTool starts the tool as a child process and runs a local event loop
 * until the tool exits or a minute passes, because the server answers from this process. Each test
 * compares the tool's standard output and exit code with exact summary or error lines.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "catalogue/asset_catalogue_source.h"
#include "content_fixtures.h"
#include "support/files.h"
#include "support/https_test_server.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::HttpsTestServer;
using testing::samplePicture;

// The defaults, exit code -1 and empty output, are what runTool returns when the tool never
// started or had to be killed.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs the built tinterra-tool while this process's event loop keeps the test server answering.
ToolRun runTool(QStringList args) {
    QProcess tool;
    QEventLoop loop;
    // Either the process finishing or the 60-second single-shot timer ends loop.exec(), whichever
    // comes first.
    QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    tool.start(testing::builtProgram("tinterra-tool"), args);
    // A start failure returns the default ToolRun, so later EXPECT_EQ checks on exit code or
    // output fail instead of hanging.
    if (!tool.waitForStarted(10'000)) return {};
    loop.exec();
    // Still running here means the timer ended the loop. The process is killed and reaped before
    // QProcess goes out of scope.
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    // Only standard output is read; anything the tool writes to standard error is not compared.
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString()};
}

// Builds the tool's count wording, e.g. counts(3, 5, 2) gives "3 active, 5 records, 2 batches".
std::string counts(std::size_t active, std::size_t records, std::size_t batches) {
    return std::to_string(active) + " active, " + std::to_string(records) + " records, " +
           std::to_string(batches) + " batches";
}

class ContentCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString problem;
        // On failure start leaves its reason in problem. The ASSERT stops the test before server
        // is dereferenced.
        server = HttpsTestServer::start(&problem);
        ASSERT_TRUE(server) << problem.toStdString();
        ASSERT_TRUE(dataDir.isValid());
        // The shipped catalogue is the baseline from which the tests derive the expected counts.
        shipped = AssetCatalogueSource(AssetCatalogueSource::defaultRoot()).readCatalogue();
        // Serves manifest.json, batches/2099-01-01/batch.json and zz-cat's image.pix, thumb.png
        // and thumb_colour.png.
        for (const auto& [path, bytes] : testing::publishedFiles({batch})) {
            server->serve(QString::fromStdString(path), bytes);
        }
    }

    QStringList withCa(QStringList args) const { return args << "--ca" << server->certificateFile(); }

    // sha is nullopt, so the served manifest entry has no sha member.
    testing::PublishedBatch batch{"2099-01-01", {samplePicture("zz-cat", "2099-01-01")}, std::nullopt};
    std::unique_ptr<HttpsTestServer> server;
    QTemporaryDir dataDir;
    CataloguePtr shipped;
};

TEST_F(ContentCommandTest, RefreshThenLoadPictureAndThumbnails) {
    // Before refreshing, the tool prints a "loaded:" line with the shipped counts.
    const std::string loaded = "loaded: " + counts(shipped->activePictures().size(),
                                                   shipped->pictures().size(), shipped->batches().size());
    const ToolRun refresh = runTool(withCa({"content", "refresh", server->baseUrl(), dataDir.path()}));
    EXPECT_EQ(refresh.exitCode, 0);
    // The one served batch adds exactly one active picture, one record and one batch to the
    // shipped counts.
    EXPECT_EQ(refresh.output, loaded + "\nrefreshed: " +
                                  counts(shipped->activePictures().size() + 1, shipped->pictures().size() + 1,
                                         shipped->batches().size() + 1) +
                                  "\n");
    EXPECT_TRUE(QFile::exists(dataDir.filePath("tinterra/content/catalogue.json")));

    const ToolRun picture =
        runTool(withCa({"content", "picture", server->baseUrl(), dataDir.path(), "zz-cat"}));
    // The 4×4 sample with a two-colour palette gives 16 cells and a single frame.
    EXPECT_EQ(picture.output, "ok 4x4, 1 frames, 2 colours, 16 cells\n");
    EXPECT_EQ(picture.exitCode, 0);
    // "colour" reads the 32×32 thumb_colour.png and "plain" reads the 16×16 thumb.png.
    EXPECT_EQ(runTool(withCa({"content", "thumbnail", server->baseUrl(), dataDir.path(), "zz-cat", "colour"}))
                  .output,
              "ok 32x32\n");
    EXPECT_EQ(runTool(withCa({"content", "thumbnail", server->baseUrl(), dataDir.path(), "zz-cat", "plain"}))
                  .output,
              "ok 16x16\n");

    // Replacing the served thumbnail and deleting the copy the earlier run left in the data
    // directory means the next request only sees the text bytes.
    server->serve("batches/2099-01-01/zz-cat/thumb.png", QByteArray("not a png at all, just text"));
    QFile::remove(dataDir.filePath("tinterra/content/batches/2099-01-01/zz-cat/thumb.png"));
    const ToolRun bad =
        runTool(withCa({"content", "thumbnail", server->baseUrl(), dataDir.path(), "zz-cat", "plain"}));
    // Errors are printed with an "error:" prefix and give exit code 1.
    EXPECT_EQ(bad.output, "error: Invalid PNG thumbnail\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(runTool(withCa({"content", "picture", server->baseUrl(), dataDir.path(), "nobody"})).output,
              "error: Unknown picture nobody\n");
}

TEST_F(ContentCommandTest, FailedRefreshIsReported) {
    // Without the manifest the server answers 404, which the refresh reports.
    server->remove("manifest.json");
    const ToolRun run = runTool(withCa({"content", "refresh", server->baseUrl(), dataDir.path()}));
    EXPECT_EQ(run.exitCode, 1);
    // The search includes a leading newline because the "loaded:" line is printed first.
    EXPECT_NE(run.output.find("\nrefresh failed: Content returned 404\n"), std::string::npos) << run.output;

    // Without the extra certificate the test server is not trusted.
    const ToolRun untrusted = runTool({"content", "refresh", server->baseUrl(), dataDir.path()});
    EXPECT_NE(untrusted.output.find("\nrefresh failed: Content download failed\n"), std::string::npos)
        << untrusted.output;
    // The plain-HTTP base is rejected before any download, so the error line is the whole output.
    EXPECT_EQ(runTool({"content", "refresh", "http://127.0.0.1/api", dataDir.path()}).output,
              "error: Content base must be an HTTPS origin/path\n");
}

}  // namespace
}  // namespace tinterra

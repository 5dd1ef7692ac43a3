/*
 * Checks the endpoint rule in AnalyticsSettings and the life of an AnalyticsSession: reading the
 * stored choice at start, recording counts, and uploading them to a local HTTPS test server. A
 * session is created from a preference source and settings, and it must be awaited ready before
 * its state is read. With consent, start-up reads the choice, writes it back, writes the new day
 * and records the opening rows. Uploads follow a flush, leaving painting or the foreground, or a
 * timer, and they stop after dispose or a failed save. Without an allowed endpoint nothing is
 * read, timed or sent.
 */
#include "analytics/analytics_session.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <memory>

#include "analytics/file_analytics_preferences.h"
#include "counts_support.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;
using testing::awaitValue;
using testing::collectorSettings;
using testing::countingSource;
using testing::HttpsTestServer;
using testing::measuresOf;
using testing::ScriptedPreferences;

TEST(AnalyticsSettingsTest, OnlyTheTwoCollectionUrlsOfTheOriginAreAllowed) {
    struct Case {
        const char* origin;
        const char* endpoint;
        bool allowed;
    };
    // Only an https origin followed by one of the two exact collect paths is allowed. A port is
    // kept and a trailing slash on the origin is tolerated. Refused are: an endpoint with a
    // trailing slash or a query, another version, a host with a suffix added, http on either side,
    // an empty origin, and an origin that carries a path.
    const std::vector<Case> cases = {
        {"https://counts.example", "https://counts.example/_metrics/v1/collect/tinterra", true},
        {"https://counts.example", "https://counts.example/_metrics-qa/v1/collect/tinterra", true},
        {"https://counts.example:8443", "https://counts.example:8443/_metrics/v1/collect/tinterra", true},
        {"https://counts.example/", "https://counts.example/_metrics/v1/collect/tinterra", true},
        {"https://counts.example", "", false},
        {"https://counts.example", "https://counts.example/_metrics/v1/collect/tinterra/", false},
        {"https://counts.example", "https://counts.example/_metrics/v1/collect/tinterra?x=1", false},
        {"https://counts.example", "https://counts.example/_metrics/v2/collect/tinterra", false},
        {"https://counts.example", "https://counts.example.evil/_metrics/v1/collect/tinterra", false},
        {"https://counts.example", "http://counts.example/_metrics/v1/collect/tinterra", false},
        {"http://counts.example", "http://counts.example/_metrics/v1/collect/tinterra", false},
        {"", "/_metrics/v1/collect/tinterra", false},
        {"https://counts.example/base", "https://counts.example/base/_metrics/v1/collect/tinterra", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.origin) + " " + c.endpoint);
        AnalyticsSettings settings;
        settings.collectorOrigin = c.origin;
        settings.endpoint = c.endpoint;
        EXPECT_EQ(settings.endpointAllowed(), c.allowed);
    }
}

// A build is given its policy's address, or none at all: never a stand-in address.
TEST(AnalyticsSettingsTest, ThePrivacyPolicyIsAnHttpsPageOrNone) {
    // An empty address passes; otherwise it must use https and have a host, and the host must not
    // end in the reserved .invalid domain.
    const QString address = privacyPolicyUrl();
    const QUrl policy(address);
    EXPECT_TRUE(address.isEmpty() || (policy.scheme() == "https" && !policy.host().isEmpty()))
        << address.toStdString();
    EXPECT_FALSE(policy.host().endsWith(".invalid")) << address.toStdString();
}

// Calls every counting operation a screen or the painting engine may make.
void playARound(AnalyticsSession& session) {
    session.area("library");
    session.openPainting("picture-chick-01");
    session.startPainting();
    session.counts().action(CountControl::draw);
    session.counts().progress();
    session.counts().complete();
    session.counts().replay("gallery");
    session.lifecycle(false);
    session.lifecycle(true);
    session.leavePainting();
}

// sourceCalls is the number of times the stored choice was asked for. A silent session has made no
// such request, created no timer and holds no rows.
void expectSilent(AnalyticsSession& session, int sourceCalls) {
    EXPECT_EQ(sourceCalls, 0) << "the stored choice was asked for";
    EXPECT_FALSE(session.enabled());
    EXPECT_TRUE(session.findChildren<QTimer*>().isEmpty()) << "a timer was created";
    EXPECT_FALSE(session.uploading());
    EXPECT_TRUE(session.counts().drain().empty());
}

TEST(AnalyticsSessionTest, TheStandardBuildCountsReadsAndSendsNothing) {
    const AnalyticsSettings build = AnalyticsSettings::ofBuild();
    if (!build.endpoint.isEmpty()) GTEST_SKIP() << "this build names a counts endpoint";
    // Even a stored "yes" is never looked at.
    auto preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    // asked is given to countingSource and is read afterwards as the number of times the choice
    // was requested.
    auto asked = std::make_shared<int>(0);
    auto session = AnalyticsSession::create(countingSource(preferences, asked), build);
    awaitValue(session->ready());
    playARound(*session);
    awaitValue(session->flush());
    expectSilent(*session, *asked);
    // The preferences were neither read nor written.
    EXPECT_EQ(preferences->reads, 0);
    EXPECT_TRUE(preferences->saves.empty());
}

class CollectorTest : public testing::CollectorServerTest {
protected:
    void SetUp() override {
        CollectorServerTest::SetUp();
        // The collector answers 204 with an empty body unless a test serves another reply on the
        // same path.
        server->serve(testing::collectPath, HttpsTestServer::Response{.status = 204, .body = {}});
    }

    int uploads() const { return server->hits(testing::collectPath); }

    // A started session with a stored consent from yesterday.
    std::shared_ptr<AnalyticsSession> consentingSession(AnalyticsSettings settings) {
        // Kept on the fixture so tests can read the source's reads and saves afterwards.
        preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
        auto session = AnalyticsSession::create(countingSource(preferences, asked), std::move(settings));
        awaitValue(session->ready());
        return session;
    }

    std::shared_ptr<ScriptedPreferences> preferences;
    std::shared_ptr<int> asked = std::make_shared<int>(0);
};

TEST_F(CollectorTest, AnyOtherEndpointSendsNothingEvenToARealCollector) {
    AnalyticsSettings settings = collectorSettings(*server);
    settings.collectorOrigin = "https://counts.tinterra.invalid";  // the endpoint is not one of its URLs
    auto stored = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    auto session = AnalyticsSession::create(countingSource(stored, asked), settings);
    awaitValue(session->ready());
    playARound(*session);
    awaitValue(session->flush());
    expectSilent(*session, *asked);
    // totalHits counts every path, so not a single request reached the server.
    EXPECT_EQ(server->totalHits(), 0);
}

TEST_F(CollectorTest, ConsentFromYesterdayCountsTheReturnAndMovesTheDay) {
    auto session = consentingSession(collectorSettings(*server));
    EXPECT_TRUE(session->enabled());
    EXPECT_EQ(preferences->reads, 1);
    // First the choice just read is written back as it was, then with today's day.
    ASSERT_EQ(preferences->saves.size(), 2u);
    EXPECT_EQ(preferences->saves[0], (AnalyticsChoice{true, "2026-03-01"}));
    EXPECT_EQ(preferences->saves[1], (AnalyticsChoice{true, "2026-03-02"}));
    EXPECT_EQ(session->countedDay(), "2026-03-02");
    // Moving the day forward by one adds a return_next_day row after app_open.
    EXPECT_EQ(measuresOf(session->counts().drain()),
              (std::vector<std::string>{"app:app_open", "app:return_next_day"}));
}

TEST_F(CollectorTest, ChoiceFileCasesAtStart) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        bool enabled;
        QByteArray afterwards;
    };
    const QByteArray yesterday = R"({"version":1,"consent":true,"day":"2026-03-01"})";
    QByteArray padded = yesterday;
    // Spaces keep the JSON valid but bring the file to 5000 bytes; the file is refused and left as
    // it was.
    padded.append(QByteArray(5000 - padded.size(), ' '));
    // Only a version 1 consent turns counting on and has its day rewritten. Every refused file,
    // and the missing one, stays byte for byte as it was.
    const std::vector<Case> cases = {
        {"consent from yesterday", yesterday, true, R"({"version":1,"consent":true,"day":"2026-03-02"})"},
        {"consent false", R"({"version":1,"consent":false,"day":null})", false,
         R"({"version":1,"consent":false,"day":null})"},
        {"version 2", R"({"version":2,"consent":true,"day":"2026-03-01"})", false,
         R"({"version":2,"consent":true,"day":"2026-03-01"})"},
        {"5000 bytes", padded, false, padded},
        {"malformed", "{", false, "{"},
        {"no file", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("choice-v1.json");
        // An empty entry means no file is written at all, not an empty file.
        if (!c.file.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        auto choice = std::make_shared<FileAnalyticsPreferences>(dir.path());
        auto session = AnalyticsSession::create(countingSource(choice, asked), collectorSettings(*server));
        awaitValue(session->ready());
        EXPECT_EQ(session->enabled(), c.enabled);
        const auto rows = measuresOf(session->counts().drain());
        if (c.enabled) {
            EXPECT_EQ(rows, (std::vector<std::string>{"app:app_open", "app:return_next_day"}));
            // The write of today's day runs behind the rewrite; wait until it has landed.
            QFile written(path);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // A read that does not match closes the file inside the comma expression,
                    // which then yields false, so the next poll can open it again.
                    return written.open(QIODevice::ReadOnly) &&
                           (written.readAll() == c.afterwards || (written.close(), false));
                },
                10000));
        } else {
            EXPECT_TRUE(rows.empty());
            QFile file(path);
            EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), c.afterwards);
        }
        // The session is disposed before the iteration ends and removes its temporary directory.
        session->dispose();
    }
}

TEST_F(CollectorTest, AChoiceThatCannotBeWrittenStopsCounting) {
    preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    preferences->failSavesFrom = 1;  // the rewrite works, remembering today fails
    auto session = AnalyticsSession::create(countingSource(preferences, asked), collectorSettings(*server));
    QSignalSpy changes(session.get(), &AnalyticsSession::changed);
    awaitValue(session->ready());
    // The failing save can land after ready, so enabled is polled; by then changed has fired at
    // least twice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session->enabled(); }, 5000));
    // countedDay is cleared when counting stops.
    EXPECT_EQ(session->countedDay(), std::nullopt);
    EXPECT_GE(changes.count(), 2);
    playARound(*session);
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 0);
}

TEST_F(CollectorTest, AFailedRewriteAtStartLeavesCountingOff) {
    preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    // The very first save, the rewrite, fails, so counting never starts and no further save is
    // tried.
    preferences->failSavesFrom = 0;
    auto session = AnalyticsSession::create(countingSource(preferences, asked), collectorSettings(*server));
    awaitValue(session->ready());
    EXPECT_FALSE(session->enabled());
    EXPECT_EQ(preferences->saves.size(), 1u);
}

TEST_F(CollectorTest, AcceptedUploadsSendEachRowOnce) {
    auto session = consentingSession(collectorSettings(*server));
    // The start-up rows make the first flush send one upload. A flush with nothing new sends none,
    // and a new area row brings a second.
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 1);
    EXPECT_FALSE(session->uploading());
    awaitValue(session->flush());  // nothing new: nothing sent
    EXPECT_EQ(uploads(), 1);
    session->area("gallery");
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 2);
}

TEST_F(CollectorTest, ARefusedUploadIsDroppedWithoutErrorOrRetry) {
    // A 200 with a body counts as refused: the rows are dropped, counting stays on and no retry
    // follows.
    server->serve(testing::collectPath, HttpsTestServer::Response{.status = 200, .body = "ok"});
    auto session = consentingSession(collectorSettings(*server));
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 1);
    EXPECT_TRUE(session->enabled());
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 1);
    EXPECT_TRUE(session->counts().drain().empty());
}

TEST_F(CollectorTest, AStalledUploadIsAbortedAtTheLimit) {
    server->serve(testing::collectPath,
                  HttpsTestServer::Response{.status = 100, .body = {}, .stallAfter = 0});
    // The server stalls this reply, so only the 500 ms uploadLimit ends the upload; the elapsed
    // check confirms the wait lasted at least that long.
    AnalyticsSettings settings = collectorSettings(*server);
    settings.uploadLimit = 500ms;
    auto session = consentingSession(settings);
    QElapsedTimer waited;
    waited.start();
    QCoro::Task<void> sending = session->flush();
    EXPECT_TRUE(session->uploading());
    // A second flush while one runs does nothing.
    session->area("daily");
    awaitValue(session->flush());
    awaitValue(std::move(sending));
    EXPECT_GE(waited.elapsed(), 500);
    EXPECT_FALSE(session->uploading());
    EXPECT_EQ(uploads(), 1);
}

TEST_F(CollectorTest, DisposingAbortsTheUploadAndStopsTimers) {
    server->serve(testing::collectPath,
                  HttpsTestServer::Response{.status = 100, .body = {}, .stallAfter = 0});
    AnalyticsSettings settings = collectorSettings(*server);
    settings.uploadLimit = 120s;  // far beyond the test's watchdog: only the abort can end the upload
    auto session = consentingSession(settings);
    // A consenting session holds exactly two timers, and neither may stay active after dispose.
    ASSERT_EQ(session->findChildren<QTimer*>().size(), 2);
    QCoro::Task<void> sending = session->flush();
    ASSERT_TRUE(session->uploading());
    // Waiting until the server has received the request means dispose aborts an upload that is
    // under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads() == 1; }, 10000));
    session->dispose();
    awaitValue(std::move(sending));
    EXPECT_FALSE(session->uploading());
    for (QTimer* timer : session->findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive());
    // After dispose, new calls record and send nothing.
    session->area("gallery");
    awaitValue(session->flush());
    EXPECT_EQ(uploads(), 1);
}

TEST_F(CollectorTest, LeavingThePaintScreenOrTheForegroundUploadsAtOnce) {
    auto session = consentingSession(collectorSettings(*server));
    // Leaving the painting uploads without any flush call, and so does leaving the foreground
    // later; each upload is awaited until it is done.
    session->openPainting("picture-chick-01");
    session->startPainting();
    session->leavePainting();
    EXPECT_TRUE(QTest::qWaitFor([&] { return uploads() == 1 && !session->uploading(); }, 10000));
    session->area("library");
    session->lifecycle(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uploads() == 2 && !session->uploading(); }, 10000));
}

TEST_F(CollectorTest, TheUploadTimerSendsOnItsOwn) {
    AnalyticsSettings settings = collectorSettings(*server);
    // A short interval lets the timer alone bring about the first upload.
    settings.flushInterval = 200ms;
    auto session = consentingSession(settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uploads() == 1; }, 10000));
}

TEST_F(CollectorTest, DisposingDuringStartUpKeepsCountingOff) {
    preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    auto session = AnalyticsSession::create(countingSource(preferences, asked), collectorSettings(*server));
    // Disposing before ready keeps counting off and stops any save, though ready still completes.
    session->dispose();
    awaitValue(session->ready());
    EXPECT_FALSE(session->enabled());
    EXPECT_TRUE(preferences->saves.empty());
}

TEST_F(CollectorTest, AreasCountOnChangeAndPaintingClearsTheArea) {
    auto session = consentingSession(collectorSettings(*server));
    // Draining first removes the start-up rows, so only rows from the calls below remain.
    session->counts().drain();
    // Only library openings that follow a change are counted. The repeat adds nothing, and
    // settings and nullopt add no row. Opening a painting clears the area, so library counts
    // again. The unknown activity is ignored, so the last library is a repeat: two openings in
    // all.
    session->area("library");
    session->area("library");   // a rebuild on the same route
    session->area("settings");  // not an area
    session->area(std::nullopt);
    session->openPainting("picture-chick-01");  // leaving it would upload the rows
    session->area("library");
    session->openPainting("not-an-activity");  // ignored: the area stays
    session->area("library");
    const auto rows = session->counts().drain();
    std::vector<std::string> areas;
    for (const std::string& row : measuresOf(rows))
        if (row.find("area_open") != std::string::npos) areas.push_back(row);
    // The two openings appear as a single library row with the value 2.
    EXPECT_EQ(areas, (std::vector<std::string>{"library:area_open=2"}));
}

TEST_F(CollectorTest, APaintingOpenedBeforeConsentArrivesIsCountedWhenItDoes) {
    preferences = std::make_shared<ScriptedPreferences>(AnalyticsChoice{true, "2026-03-01"});
    auto session = AnalyticsSession::create(countingSource(preferences, asked), collectorSettings(*server));
    // Painting calls made before ready are kept and counted once consent arrives, after the
    // opening rows, and the attempt stage is started.
    session->openPainting("picture-chick-01");
    session->startPainting();
    awaitValue(session->ready());
    EXPECT_EQ(session->counts().attemptStage(), CountStage::started);
    EXPECT_EQ(
        measuresOf(session->counts().drain()),
        (std::vector<std::string>{"app:app_open", "app:return_next_day", "picture-chick-01:activity_open",
                                  "picture-chick-01:activity_start"}));
}

}  // namespace
}  // namespace tinterra

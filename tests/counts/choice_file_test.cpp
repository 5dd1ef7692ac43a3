/*
 * Tests for the stored analytics choice. Decoding accepts only a version-1 JSON object whose
 * boolean consent is true; any other input reads as the empty choice, meaning no consent. Encoding
 * writes the members in a fixed order and drops the day when consent is false. On disk, reads are
 * capped in size and fail on an unreadable path, while saves create missing folders, run in the
 * order they were started and leave no temporary file. The in-memory store keeps its choice across
 * reads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "analytics/analytics_preferences.h"
#include "analytics/file_analytics_preferences.h"
#include "platform/errors.h"
#include "support/files.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::readFile;
using testing::writeFile;

using testing::awaitError;
using testing::awaitValue;

// One decode input; the name is fed to SCOPED_TRACE so a failing case can be told apart in the
// loop.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    AnalyticsChoice expected;
};

TEST(ChoiceFile, DecodesOnlyAConsentOfVersionOne) {
    // A default AnalyticsChoice{} is the expected result for every rejected input. A day that is
    // not zero-padded, or that carries a trailing line end, keeps the consent but drops the day.
    // Member order does not matter.
    const std::vector<DecodeCase> cases = {
        {"consent with day", R"({"version":1,"consent":true,"day":"2026-03-01"})", {true, "2026-03-01"}},
        {"consent without day", R"({"version":1,"consent":true,"day":null})", {true, std::nullopt}},
        {"day of another shape", R"({"version":1,"consent":true,"day":"2026-3-1"})", {true, std::nullopt}},
        {"day with a line end",
         "{\"version\":1,\"consent\":true,\"day\":\"2026-03-01\\n\"}",
         {true, std::nullopt}},
        {"members in another order",
         R"({"day":"2026-03-01","consent":true,"version":1})",
         {true, "2026-03-01"}},
        {"consent false", R"({"version":1,"consent":false,"day":"2026-03-01"})", {}},
        {"version 2", R"({"version":2,"consent":true,"day":"2026-03-01"})", {}},
        {"version as text", R"({"version":"1","consent":true,"day":"2026-03-01"})", {}},
        {"no version", R"({"consent":true,"day":"2026-03-01"})", {}},
        {"consent as text", R"({"version":1,"consent":"true","day":"2026-03-01"})", {}},
        {"consent as number", R"({"version":1,"consent":1,"day":"2026-03-01"})", {}},
        {"a list", R"([1,true,"2026-03-01"])", {}},
        {"malformed", R"({"version":1,"consent":tru)", {}},
        {"not UTF-8", "{\"version\":1,\"consent\":true,\"day\":\"\xff\"}", {}},
        {"empty", "", {}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // decode is static, so these cases touch no file.
        EXPECT_EQ(FileAnalyticsPreferences::decode(c.bytes), c.expected);
    }
}

TEST(ChoiceFile, EncodesMembersInOrderAndDropsTheDayWithoutConsent) {
    EXPECT_EQ(FileAnalyticsPreferences::encode(true, "2026-03-02"),
              QByteArray(R"({"version":1,"consent":true,"day":"2026-03-02"})"));
    EXPECT_EQ(FileAnalyticsPreferences::encode(true, std::nullopt),
              QByteArray(R"({"version":1,"consent":true,"day":null})"));
    // Without consent the given day is not written; day becomes null.
    EXPECT_EQ(FileAnalyticsPreferences::encode(false, "2026-03-02"),
              QByteArray(R"({"version":1,"consent":false,"day":null})"));
}

class ChoiceFileOnDisk : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(FileAnalyticsPreferences::fileName); }
};

TEST_F(ChoiceFileOnDisk, MissingOrOversizedFilesReadAsNoConsent) {
    FileAnalyticsPreferences preferences(dir.path());
    EXPECT_EQ(preferences.path(), dir.path() + "/choice-v1.json");
    // A missing file is not an error; it reads as no consent.
    EXPECT_EQ(awaitValue(preferences.read()), AnalyticsChoice{});

    // A consenting file padded with spaces to 5000 bytes is too long to be trusted.
    QByteArray padded = R"({"version":1,"consent":true,"day":"2026-03-01"})";
    // Only spaces are appended, so cutting back to maxFileBytes below still leaves the whole JSON
    // plus trailing spaces, which decode accepts.
    padded.append(QByteArray(5000 - padded.size(), ' '));
    writeFile(path(), padded);
    EXPECT_EQ(awaitValue(preferences.read()), AnalyticsChoice{});

    // The same content at exactly the limit is read.
    writeFile(path(), padded.left(FileAnalyticsPreferences::maxFileBytes));
    // The extra parentheses keep the braced initializer's comma from splitting the macro
    // arguments.
    EXPECT_EQ(awaitValue(preferences.read()), (AnalyticsChoice{true, "2026-03-01"}));
}

TEST_F(ChoiceFileOnDisk, AnUnreadableFileFailsTheRead) {
    // A directory in the file's place cannot be read; that is not "no consent" but a failure.
    ASSERT_TRUE(QDir(dir.path()).mkdir(FileAnalyticsPreferences::fileName));
    FileAnalyticsPreferences preferences(dir.path());
    // awaitError gives the failure's message, and a non-empty message means the read failed rather
    // than yielding no consent.
    EXPECT_FALSE(awaitError<Error>(preferences.read()).empty());
}

TEST_F(ChoiceFileOnDisk, SaveCreatesTheFoldersAndKeepsTheLastOfQueuedWrites) {
    const QString nested = dir.filePath("a/b");
    FileAnalyticsPreferences preferences(nested);
    // Started back to back, the writes run in order, so the last one is what stays.
    QCoro::Task<void> first = preferences.save(true, "2026-03-01");
    QCoro::Task<void> second = preferences.save(true, "2026-03-02");
    QCoro::Task<void> third = preferences.save(false, "2026-03-03");
    // Awaiting in start order; the third save's content stays, and since its consent is false its
    // day is written as null.
    awaitValue(std::move(first));
    awaitValue(std::move(second));
    awaitValue(std::move(third));
    EXPECT_EQ(readFile(nested + "/choice-v1.json"),
              QByteArray(R"({"version":1,"consent":false,"day":null})"));
    EXPECT_FALSE(QFile::exists(nested + "/choice-v1.json.tmp"));
    // QDir::Hidden makes dot-files show too, so the chosen file is the only file left in the
    // folder.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files | QDir::Hidden), QStringList{"choice-v1.json"});
}

TEST_F(ChoiceFileOnDisk, AFailedWriteReachesItsCallerAndLaterWritesStillRun) {
    // A file where the folder should be makes the write fail.
    const QString folder = dir.filePath("choices");
    // A plain file at the folder's path means the save cannot create its folders.
    writeFile(folder, "in the way");
    FileAnalyticsPreferences preferences(folder);
    EXPECT_FALSE(awaitError<Error>(preferences.save(true, "2026-03-01")).empty());

    ASSERT_TRUE(QFile::remove(folder));
    // An empty message means the save succeeded, so the earlier failure did not block the queue.
    EXPECT_EQ(awaitError<Error>(preferences.save(true, "2026-03-02")), "");
    // The read sees the second save, not the failed first one.
    EXPECT_EQ(awaitValue(preferences.read()), (AnalyticsChoice{true, "2026-03-02"}));
}

}  // namespace
}  // namespace tinterra

namespace tinterra {
namespace {

TEST(MemoryChoice, KeepsWhatWasSavedAcrossReads) {
    MemoryAnalyticsPreferences preferences;
    EXPECT_EQ(testing::awaitValue(preferences.read()), AnalyticsChoice{});
    testing::awaitValue(preferences.save(true, "2026-03-02"));
    // Reading must not use the stored choice up.
    EXPECT_EQ(testing::awaitValue(preferences.read()), (AnalyticsChoice{true, "2026-03-02"}));
    EXPECT_EQ(testing::awaitValue(preferences.read()), (AnalyticsChoice{true, "2026-03-02"}));
    testing::awaitValue(preferences.save(false, "2026-03-03"));
    // Saving without consent reads back as the empty choice.
    EXPECT_EQ(testing::awaitValue(preferences.read()), AnalyticsChoice{});
}

}  // namespace
}  // namespace tinterra

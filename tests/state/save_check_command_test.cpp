// tinterra-tool save check, run as a program on save folders.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "progress_fixtures.h"
#include "state/json_fields.h"
#include "support/files.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::writeFile;

// The tool's exit code and standard output; -1 means the process did not finish in time.
struct Result {
    int exitCode;
    QString output;
};

// Runs the built tool as a separate process. A run longer than 20 seconds returns -1 instead of
// blocking the test. Only standard output is kept, so expected texts must match it exactly.
Result saveCheck(const QString& directory, bool repair = false) {
    QProcess tool;
    QStringList arguments{"save", "check"};
    if (repair) arguments << "--repair";
    tool.start(testing::builtProgram("tinterra-tool"), arguments << directory);
    if (!tool.waitForFinished(20000)) return {-1, "did not finish"};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput())};
}

// A version-1 save holding only a progress section, with three records of which two have
// timesFinished above 0. The summary should read "3 pictures (2 finished)" with the streak given.
QByteArray saveWithProgress(std::int64_t streak) {
    ProgressState progress;
    PictureProgress finishedTwice = testing::completeRecord(4);
    finishedTwice.timesFinished = 2;
    PictureProgress finishedOnce = testing::completeRecord(6);
    finishedOnce.timesFinished = 1;
    progress.byId = {{"a", finishedTwice}, {"b", testing::startedRecord(9, 3)}, {"c", finishedOnce}};
    progress.streak = streak;
    progress.longestStreak = streak;
    progress.dailyDoneOn = "2020-01-01";  // long ago: the stored streak is shown, not a rolled-over one
    return QByteArray::fromStdString(
        Json{{"version", 1}, {"sections", {{"progress", progress.toJson()}}}}.dump());
}

TEST(SaveCheckCommand, SummarisesCleanAndRecoveredSavesAndReportsErrors) {
    QTemporaryDir temporary;
    const QString folder = temporary.path() + "/player";

    // A folder that does not exist is reported as an empty, clean save.
    EXPECT_EQ(saveCheck(folder).output, "ok: 0 pictures (0 finished), streak 0, clean\n");
    EXPECT_FALSE(QDir(folder).exists()) << "looking makes nothing";

    writeFile(folder + "/state.json", saveWithProgress(4));
    Result result = saveCheck(folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "ok: 3 pictures (2 finished), streak 4, clean\n");

    // The main file claims version 2 and the backup holds a streak of 5. Without --repair the tool
    // reports the backup usable and leaves both files alone, so no corrupt-* copy exists yet. With
    // --repair it restores the backup and sets exactly one corrupt-* copy aside.
    writeFile(folder + "/state.json.bak", saveWithProgress(5));
    writeFile(folder + "/state.json", R"({"version":2,"sections":{}})");
    result = saveCheck(folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "ok: 3 pictures (2 finished), streak 5, damaged: backup usable, nothing changed (--repair "
              "restores it)\n");
    EXPECT_EQ(QDir(folder).entryList({"state.json.corrupt-*"}, QDir::Files).size(), 0);
    result = saveCheck(folder, true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "ok: 3 pictures (2 finished), streak 5, recovered from backup\n");
    EXPECT_EQ(QDir(folder).entryList({"state.json.corrupt-*"}, QDir::Files).size(), 1);

    QDir(folder).removeRecursively();
    // After the folder is removed, only a truncated file is left and there is no backup, so the
    // check fails with exit code 1.
    writeFile(folder + "/state.json", "{\"version\":1,");
    result = saveCheck(folder);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "error: Unsupported saved data\n");

    Json damagedProgress = Json::parse(saveWithProgress(1).toStdString());
    // The file parses, but its progress section names a last played id that is not among the
    // records. The section's own validation message becomes the tool's error.
    damagedProgress["sections"]["progress"]["lastPlayedId"] = "nobody";
    writeFile(folder + "/state.json", QByteArray::fromStdString(damagedProgress.dump()));
    result = saveCheck(folder);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "error: Unknown last painting\n");
}

}  // namespace
}  // namespace tinterra

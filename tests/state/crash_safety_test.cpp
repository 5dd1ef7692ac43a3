// The save on the real file system, written by a separate process that is killed at random
// moments or whose writes fail.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "save_payload.h"
#include "state/app_storage.h"
#include "state/file_storage_backend.h"
#include "support/files.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

QString writerProgram() {
    return testing::builtProgram("state_save_writer");
}

std::shared_ptr<AppStorage> openSave(const QString& directory) {
    return testing::awaitValue(AppStorage::open(std::make_shared<FileStorageBackend>(directory)));
}

// The number of the last write the writer reported as completed, or `otherwise`.
std::int64_t lastReported(const QByteArray& output, std::int64_t otherwise) {
    std::int64_t last = otherwise;
    for (const QByteArray& line : output.split('\n')) {
        bool isNumber = false;
        const std::int64_t n = line.toLongLong(&isNumber);
        if (isNumber) last = n;
    }
    return last;
}

TEST(CrashSafety, KillingTheWriterAtAnyMomentLeavesTheLatestCompletedSaveOrTheOneInProgress) {
    ASSERT_TRUE(QFile::exists(writerProgram()));
    QTemporaryDir temporary;
    const QString directory = temporary.path() + "/tinterra";
    std::mt19937 random(20261216);
    // A write takes a few milliseconds to a few tens: kills land anywhere in the write cycle.
    std::uniform_int_distribution<int> killAfterMs(0, 35);

    std::int64_t onDisk = 0;  // the write number the save holds
    int killsAfterAWriteInProgress = 0;
    for (int round = 0; round < 200; ++round) {
        QProcess writer;
        writer.start(writerProgram(), {"loop", directory});
        ASSERT_TRUE(writer.waitForStarted(10000)) << "round " << round;
        // Start-up takes longer than a write; from the first completed write on, the writer
        // does nothing but write.
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "round " << round;
        QThread::msleep(static_cast<unsigned long>(killAfterMs(random)));
        writer.kill();  // SIGKILL, or TerminateProcess on Windows
        ASSERT_TRUE(writer.waitForFinished(10000)) << "round " << round;
        const QByteArray output = writer.readAllStandardOutput();
        ASSERT_FALSE(output.contains("error")) << output.toStdString();

        // Every write up to the last reported one has completed; the next may have landed too.
        const std::int64_t completed = lastReported(output, onDisk);
        const auto storage = openSave(directory);
        EXPECT_TRUE(storage->status().isNull()) << "round " << round << ": a kill must never damage the save";
        const std::optional<Json> counter = storage->section("counter");
        const std::int64_t found = counter ? counter->at("n").get<std::int64_t>() : 0;
        ASSERT_GE(found, completed) << "round " << round << ": a completed write was lost";
        ASSERT_LE(found, completed + 1) << "round " << round << ": a write nobody made";
        if (found > 0) {
            ASSERT_EQ(storage->section("progress"), testing::progressForWrite(found).toJson())
                << "round " << round << ": the save mixes two writes";
        }
        if (found == completed + 1) ++killsAfterAWriteInProgress;
        onDisk = found;
    }
    std::cout << "[          ] " << onDisk << " writes in 200 rounds; " << killsAfterAWriteInProgress
              << " kills kept the write in progress\n";
}

TEST(CrashSafety, AFailingWriteKeepsMemoryAsTheTruthAndTheNextFlushWritesEverything) {
    QTemporaryDir temporary;
    const QString directory = temporary.path() + "/tinterra";
    QProcess writer;
    writer.start(writerProgram(), {"fsize", directory});
    ASSERT_TRUE(writer.waitForFinished(20000));
    if (writer.exitCode() == 3) GTEST_SKIP() << "this system has no file-size limit to make a write fail";
    EXPECT_EQ(writer.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(writer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              (QStringList{
                  "small write: ok",
                  "large write failed: Could not write " + directory + "/state.json.tmp: File too large",
                  "temporary file left: no",
                  "status: error",
                  "memory keeps the update: yes",
                  "disk sections: settings",
                  "after the limit is lifted: status clear",
                  "disk sections: settings,progress",
              }));

    const auto storage = openSave(directory);
    EXPECT_EQ(storage->section("progress"), testing::progressForWrite(7).toJson());
    EXPECT_TRUE(storage->section("settings").has_value());
}

}  // namespace
}  // namespace tinterra

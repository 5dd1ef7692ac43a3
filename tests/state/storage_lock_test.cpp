// Two programs on one data folder: the game (here a helper program or this test) and
// tinterra-tool. Only the holder of the folder's lock may change the save.
#include "state/storage_lock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <map>

#include "state/app_storage.h"
#include "state/file_storage_backend.h"
#include "state/storage_io_error.h"
#include "support/files.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::readFile;
using testing::writeFile;

QString program(const char* name) {
    return testing::builtProgram(name);
}

struct ToolRun {
    int exitCode;
    QString output;
};

ToolRun tool(const QStringList& arguments) {
    QProcess process;
    process.start(program("tinterra-tool"), arguments);
    if (!process.waitForFinished(20000)) return {-1, "did not finish"};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The save files by name with their bytes; the lock file is the holder's business.
std::map<QString, QByteArray> saveFiles(const QString& root) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Hidden)) {
        if (name == StorageLock::fileName) continue;
        QFile file(root + "/" + name);
        if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
    }
    return files;
}

std::string lockError(const QString& root) {
    auto backend = std::make_shared<FileStorageBackend>(root);
    try {
        awaitValue(backend->lock());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(locked)";
}

const QByteArray kSettings = R"({"version":1,"sections":{"settings":{"sparkle":true,"numbers":true}}})";
const QByteArray kDamaged = R"({"version":2,"sections":{}})";

class TwoProgramsOnOneSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(program("state_save_writer")));
        ASSERT_TRUE(QFile::exists(program("tinterra-tool")));
        writeFile(root + "/state.json", kDamaged);
        writeFile(root + "/state.json.bak", kSettings);
    }
    void TearDown() override {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    }

    // The helper takes the lock as the game does and keeps running.
    void startHolder() {
        holder.start(program("state_save_writer"), {"hold", root});
        ASSERT_TRUE(holder.waitForStarted(10000));
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readAllStandardOutput(), "locked\n");
    }

    QTemporaryDir temporary;
    QString root = temporary.path() + "/tinterra";
    QProcess holder;
};

TEST_F(TwoProgramsOnOneSave, TheHolderKeepsEveryOtherWriterOut) {
    startHolder();  // the holder repaired the damaged save from its backup
    const auto before = saveFiles(root);
    ASSERT_EQ(before.at("state.json"), kSettings);

    EXPECT_EQ(lockError(root), "Tinterra is already open.") << "a second copy of the game";
    const ToolRun repair = tool({"save", "check", "--repair", root});
    EXPECT_EQ(repair.exitCode, 1);
    EXPECT_EQ(repair.output, "error: Tinterra is already open.\n");
    const ToolRun look = tool({"save", "check", root});
    EXPECT_EQ(look.exitCode, 0);
    EXPECT_EQ(look.output, "ok: 0 pictures (0 finished), streak 0, clean\n");
    EXPECT_EQ(saveFiles(root), before);

    // A holder that is gone (killed, crashed) leaves its lock file behind; it is taken over.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(root + "/" + StorageLock::fileName));
    EXPECT_EQ(lockError(root), "(locked)");
}

TEST_F(TwoProgramsOnOneSave, TheToolLooksWithoutChangingAndRepairsOnlyWithTheLock) {
    {
        auto game = std::make_shared<FileStorageBackend>(root);
        awaitValue(game->lock());
        const ToolRun look = tool({"save", "check", root});
        EXPECT_EQ(look.exitCode, 0);
        EXPECT_EQ(look.output,
                  "ok: 0 pictures (0 finished), streak 0, damaged: backup usable, nothing changed "
                  "(--repair restores it)\n");
        EXPECT_EQ(tool({"save", "check", "--repair", root}).output, "error: Tinterra is already open.\n");
        EXPECT_EQ(saveFiles(root).at("state.json"), kDamaged);
    }
    // The game has gone and released its lock: the repair runs.
    const ToolRun repair = tool({"save", "check", "--repair", root});
    EXPECT_EQ(repair.exitCode, 0);
    EXPECT_EQ(repair.output, "ok: 0 pictures (0 finished), streak 0, recovered from backup\n");
    EXPECT_EQ(saveFiles(root).at("state.json"), kSettings);
    EXPECT_FALSE(QFile::exists(root + "/" + StorageLock::fileName)) << "the tool released its lock";
}

// Process ids come round again (in a container, and under Wine at every start): a killed game's
// lock may name the id of the copy that starts next. Only a lock this process really holds
// keeps it out.
TEST(StorageLockOfTheSameProcessId, IsTakenOverUnlessThisProcessHoldsIt) {
    QTemporaryDir folder;
    const QString lockPath = folder.path() + "/" + StorageLock::fileName;
    // The lock file exactly as QLockFile writes it for this process (its machine name differs
    // by system), left behind as a killed game leaves it.
    QByteArray leftBehind;
    {
        QLockFile earlier(lockPath);
        ASSERT_TRUE(earlier.tryLock(0));
        leftBehind = readFile(lockPath);
    }
    writeFile(lockPath, leftBehind);

    auto taken = StorageLock::acquire(folder.path());
    ASSERT_NE(taken, nullptr) << "the lock of an earlier process with this id is taken over";
    EXPECT_THROW(StorageLock::acquire(folder.path()), StorageLockedError) << "held here";
    taken.reset();
    EXPECT_FALSE(QFile::exists(lockPath));
    EXPECT_NE(StorageLock::acquire(folder.path()), nullptr) << "released, it can be taken again";
}

// At the end of the program, with no event loop left: what is not written yet is written at once
// and the folder is let go, so that the next copy opens it at once and finds the save whole.
TEST(StorageAtExit, WritesWhatIsLeftAndLetsTheFolderGo) {
    QTemporaryDir folder;
    const QString root = folder.path() + "/tinterra";
    auto backend = std::make_shared<FileStorageBackend>(root);
    awaitValue(backend->lock());
    auto storage = std::make_shared<AppStorage>(backend);
    storage->update("settings", Json{{"sound", false}});  // queued, never run: no event loop

    storage->closeAtExit();

    EXPECT_TRUE(storage->closed());
    EXPECT_FALSE(QFile::exists(root + "/" + StorageLock::fileName));
    EXPECT_EQ(lockError(root), "(locked)") << "the next copy opens the folder";
    QFile saved(root + "/state.json");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), storage->encode());

    // Nothing more goes to disk afterwards.
    storage->update("settings", Json{{"sound", true}});
    testing::settleEvents();
    saved.seek(0);
    EXPECT_NE(saved.readAll(), storage->encode());
}

#ifdef Q_OS_LINUX
// A folder the game may not make or write is its own failure, not a passing one; /sys refuses
// every new folder, even to root.
TEST(StorageFolderRights, AFolderThatCannotBeMadeIsNotWritable) {
    auto backend = std::make_shared<FileStorageBackend>("/sys/tinterra-save-test");
    EXPECT_THROW(awaitValue(backend->lock()), StorageNotWritableError);
}
#endif

}  // namespace
}  // namespace tinterra

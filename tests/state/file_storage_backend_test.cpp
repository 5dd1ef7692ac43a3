/*
 * Tests the file storage backend, which keeps each key as a file under a root folder and reads,
 * writes and lists them asynchronously. Writes go through a .tmp file and keep the previous
 * content as .bak; reads fall back to the .bak but never to the .tmp. Other tests cover setting a
 * damaged file aside, refusing keys that leave the root, trimming a cache folder by last use, and
 * the in-memory backend's copying. Each fixture has a fresh temporary folder with non-ASCII
 * characters in its name, and awaitValue runs each call to its result or exception.
 */
#include "state/file_storage_backend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/errors.h"
#include "state/memory_storage_backend.h"
#include "state/storage_io_error.h"
#include "support/files.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::readFile;
using testing::writeFile;

class FileStorageBackendTest : public ::testing::Test {
protected:
    // A user folder of a name no single-byte code page holds ("C:\Users\Zoë" and the like).
    QTemporaryDir temporary{QDir::tempPath() + QStringLiteral("/Zoë-日本-XXXXXX")};
    // The root is a subfolder that does not exist yet, so tests can check which calls create it.
    QString root = temporary.path() + "/tinterra";
    FileStorageBackend backend{root};
    QString file = root + "/state.json";
};

TEST_F(FileStorageBackendTest, FirstWriteCreatesTheFolderAndLaterWritesKeepOneBackup) {
    EXPECT_EQ(awaitValue(backend.read("state.json")), std::nullopt);
    // Reading a missing key creates nothing.
    EXPECT_FALSE(QDir(root).exists());

    awaitValue(backend.write("state.json", "one"));
    EXPECT_EQ(readFile(file), "one");
    // The first write has no earlier content, so no backup appears.
    EXPECT_FALSE(QFile::exists(file + ".bak"));

    awaitValue(backend.write("state.json", "two"));
    awaitValue(backend.write("state.json", "three"));
    EXPECT_EQ(readFile(file), "three");
    // Only one backup is kept: after three writes it holds the second content, not the first.
    EXPECT_EQ(readFile(file + ".bak"), "two");
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
    EXPECT_EQ(awaitValue(backend.read("state.json")), QByteArray("three"));
    EXPECT_EQ(awaitValue(backend.readBackup("state.json")), QByteArray("two"));
}

TEST_F(FileStorageBackendTest, NestedKeysLiveInSubfolders) {
    awaitValue(backend.write("content/catalogue.json", "{}"));
    EXPECT_EQ(readFile(root + "/content/catalogue.json"), "{}");
    // Qt's separator on every system, as Qt's own paths have.
    EXPECT_EQ(backend.filePath("content/catalogue.json"), root + "/content/catalogue.json");
}

TEST_F(FileStorageBackendTest, ReadsTheBackupWhenTheFileIsMissingAndNeverTheTemporary) {
    writeFile(file + ".tmp", "half written");
    // A leftover temporary alone reads as no file, since its content may be partial.
    EXPECT_EQ(awaitValue(backend.read("state.json")), std::nullopt);
    writeFile(file + ".bak", "previous");
    EXPECT_EQ(awaitValue(backend.read("state.json")), QByteArray("previous"));
    writeFile(file, "current");
    EXPECT_EQ(awaitValue(backend.read("state.json")), QByteArray("current"));

    // A stale temporary is replaced by the next write, not appended to.
    awaitValue(backend.write("state.json", "new"));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(readFile(file + ".bak"), "current");
}

// Something in the file's place that cannot be read is an error of its own, never "no file":
// the backup must not stand in for it, since a later write would then replace what is there.
TEST_F(FileStorageBackendTest, AFileThatCannotBeReadIsAnErrorNotAMissingFile) {
    writeFile(file + ".bak", "previous");
    // A folder in the file's place makes opening it fail with an error from the system rather than
    // looking like a missing file.
    QDir().mkpath(file);
    try {
        awaitValue(backend.read("state.json"));
        ADD_FAILURE() << "read a folder";
    } catch (const StorageIoError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not read " + file.toStdString() + ": Is a directory");
    }
    QFile::remove(file + ".bak");
    QDir().mkpath(file + ".bak");
    QDir(file).removeRecursively();
    // An unreadable backup is likewise an error, not an absent one.
    EXPECT_THROW(awaitValue(backend.readBackup("state.json")), StorageIoError);
}

TEST_F(FileStorageBackendTest, SetsADamagedFileAsideUnderATimestampedName) {
    awaitValue(backend.preserveCorruptPrimary("state.json"));  // nothing there: nothing happens
    EXPECT_FALSE(QDir(root).exists());

    writeFile(file, "damaged");
    // The name holds microseconds since the epoch while this clock counts milliseconds, so the
    // bounds are scaled by 1000 and the upper one padded by 1000 to cover the microseconds past
    // the last whole millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    awaitValue(backend.preserveCorruptPrimary("state.json"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000 + 1000;
    EXPECT_FALSE(QFile::exists(file));
    // Exactly one set-aside file is expected, named after the key with a .corrupt- suffix and a
    // number.
    const QStringList aside = QDir(root).entryList({"state.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    bool isNumber = false;
    const qint64 micros = aside[0].mid(QString("state.json.corrupt-").size()).toLongLong(&isNumber);
    EXPECT_TRUE(isNumber) << aside[0].toStdString();
    EXPECT_GE(micros, before);
    EXPECT_LE(micros, after);
    EXPECT_EQ(readFile(root + "/" + aside[0]), "damaged");
}

TEST_F(FileStorageBackendTest, RefusesUnsafeKeysBeforeTouchingAnything) {
    writeFile(temporary.path() + "/outside.json", "keep");
    // Both a parent step and an absolute path give FormatError, and the file outside the root
    // keeps its content.
    EXPECT_THROW(awaitValue(backend.write("../outside.json", "overwritten")), FormatError);
    EXPECT_THROW(awaitValue(backend.read("../outside.json")), FormatError);
    EXPECT_THROW(awaitValue(backend.readBackup("/etc/passwd")), FormatError);
    EXPECT_THROW(awaitValue(backend.preserveCorruptPrimary("../outside.json")), FormatError);
    EXPECT_EQ(readFile(temporary.path() + "/outside.json"), "keep");
    EXPECT_FALSE(QDir(root).exists());
}

TEST_F(FileStorageBackendTest, ReportsAFailedWriteAndKeepsTheOldFile) {
    awaitValue(backend.write("state.json", "old"));
    // A folder where the temporary file should go makes the write fail.
    QDir().mkpath(file + ".tmp");
    // The failure comes at the temporary file, so the primary is never replaced and still reads
    // "old".
    EXPECT_THROW(awaitValue(backend.write("state.json", "new")), Error);
    EXPECT_EQ(readFile(file), "old");
}

// The content cache: the files below a folder that were used longest ago go first, until what is
// left fits the budget; nothing outside the folder is touched.
TEST_F(FileStorageBackendTest, TrimmingAFolderDeletesTheLeastRecentlyUsedFirst) {
    awaitValue(backend.write("state.json", QByteArray(500, 's')));
    const QStringList keys{"content/batches/b1/a/image.pix", "content/batches/b1/a/thumb.png",
                           "content/batches/b2/b/image.pix", "content/batches/b2/c/thumb.png"};
    // Four 100-byte files total 400 bytes in the trimmed folder; the 500-byte state.json sits
    // outside it.
    for (const QString& key : keys) awaitValue(backend.write(key, QByteArray(100, 'x')));
    for (const QString& key : {keys[1], keys[2], keys[3], keys[0]}) {  // the first was used last
        // The pause gives each markUsed a distinct time, so the order of use is unambiguous.
        QThread::msleep(5);
        awaitValue(backend.markUsed(key));
    }

    // The return value is the size left in the folder: 400 already fits a budget of 400.
    EXPECT_EQ(awaitValue(backend.trimFolder("content/batches", 400)), 400)
        << "within the budget: nothing goes";
    // With a budget of 250, keys[1] goes first (300 left), then keys[2] (200 left); the rest then
    // fits and trimming stops.
    EXPECT_EQ(awaitValue(backend.trimFolder("content/batches", 250)), 200);
    EXPECT_FALSE(QFile::exists(root + "/" + keys[1]));
    EXPECT_FALSE(QFile::exists(root + "/" + keys[2]));
    EXPECT_TRUE(QFile::exists(root + "/" + keys[3]));
    EXPECT_TRUE(QFile::exists(root + "/" + keys[0]));
    EXPECT_EQ(readFile(file), QByteArray(500, 's'));
    EXPECT_GT(awaitValue(backend.freeSpace()), 0);
}

TEST_F(FileStorageBackendTest, ListsTheKeysOfAFolderWithoutBackupsOrSetAsideFiles) {
    awaitValue(backend.write("creations/b.pix", "1"));
    awaitValue(backend.write("creations/b.pix", "2"));  // leaves b.pix.bak
    awaitValue(backend.write("creations/a.pix", "1"));
    awaitValue(backend.write("creations/index.json", "{}"));
    // This file lies in a subfolder, so it must not be listed.
    awaitValue(backend.write("creations/deeper/c.pix", "1"));
    writeFile(root + "/creations/d.pix.tmp", "half");
    awaitValue(backend.preserveCorruptPrimary("creations/index.json"));
    // Only a.pix and b.pix remain: the .bak, the .tmp, the set-aside index.json and the nested
    // file are skipped, and the keys come in name order although b.pix was written first.
    EXPECT_EQ(awaitValue(backend.keysIn("creations")),
              (std::vector<QString>{"creations/a.pix", "creations/b.pix"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(awaitValue(backend.keysIn("nothing-here")).empty());
}

TEST(MemoryStorageBackend, StoresCopiesByKey) {
    MemoryStorageBackend backend;
    QByteArray bytes = "abc";
    awaitValue(backend.write("content/a.json", bytes));
    // Changing the caller's array after the write must not change the stored value.
    bytes[0] = 'x';
    EXPECT_EQ(awaitValue(backend.read("content/a.json")), QByteArray("abc"));
    EXPECT_EQ(awaitValue(backend.read("content/a.json")), QByteArray("abc"))
        << "a read must not use up the entry";
    EXPECT_EQ(awaitValue(backend.read("content/b.json")), std::nullopt);
    EXPECT_THROW(awaitValue(backend.write("a//b", "x")), FormatError);
    EXPECT_THROW(awaitValue(backend.read("")), FormatError);
    // The two refused keys added nothing, so the entry written earlier is the only one.
    EXPECT_EQ(backend.entries().size(), 1u);
}

}  // namespace
}  // namespace tinterra

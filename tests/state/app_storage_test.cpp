/*
 * Tests AppStorage in two settings. On a real folder, opening creates the folder and refuses a
 * damaged state.json when no backup exists. When a backup does exist, it restores state.json.bak
 * over the damaged file, moves the damaged bytes to a state.json.corrupt-* file, and raises a
 * recovery notice that lasts until the next successful write. On ScriptedBackend, which counts,
 * holds and fails writes, updates change memory at once and flush awaits the write. There, bursts
 * of updates coalesce, writes never overlap, and a failure leaves memory as the truth and an error
 * status until a later flush succeeds.
 */
#include "state/app_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/errors.h"
#include "progress_fixtures.h"
#include "scripted_backend.h"
#include "state/file_storage_backend.h"
#include "state/storage_io_error.h"
#include "support/files.h"
#include "support/run_task.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::readFile;
using testing::writeFile;

using testing::awaitValue;
using testing::ScriptedBackend;
using testing::settleEvents;

// Builds a version 1 save holding the given sections, serialised without spaces.
QByteArray saveWith(const Json& sections) {
    return QByteArray::fromStdString(Json{{"version", 1}, {"sections", sections}}.dump());
}

const Json settingsSection = Json::parse(R"({"sparkle":true,"numbers":false,"language":"de"})");

// A save directory on the real file system.
class SaveFolder : public ::testing::Test {
protected:
    std::shared_ptr<AppStorage> open() {
        return awaitValue(AppStorage::open(std::make_shared<FileStorageBackend>(root)));
    }
    // Turns a failed open into the exception's message and a successful one into "(opened)", so
    // each case can compare the outcome as text.
    std::string openError() {
        try {
            open();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(opened)";
    }
    // Lists only files, sorted by name, so the list comparisons below have a stable order and
    // ignore subfolders.
    QStringList files() const { return QDir(root).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir temporary;
    // root does not exist yet, so the first open has to create it.
    QString root = temporary.path() + "/tinterra";
    QString file = root + "/state.json";
};

TEST_F(SaveFolder, FirstRunIsEmptyAndTheFirstUpdateCreatesTheFile) {
    const auto storage = open();
    EXPECT_TRUE(storage->sections().empty());
    EXPECT_TRUE(storage->status().isNull());
    EXPECT_TRUE(QDir(root).exists());  // made at open, so a folder that cannot be made fails there
    EXPECT_TRUE(files().isEmpty());

    // The file appears only after an update has been flushed, and its bytes are compared exactly.
    storage->update("settings", settingsSection);
    awaitValue(storage->flush());
    EXPECT_EQ(readFile(file),
              R"({"version":1,"sections":{"settings":{"sparkle":true,"numbers":false,"language":"de"}}})");
    EXPECT_EQ(open()->section("settings"), settingsSection);
}

TEST_F(SaveFolder, AFolderThatCannotBeMadeFailsToOpen) {
    // A plain file at occupied makes creating occupied/tinterra impossible; only the message
    // prefix is checked, since the reason after it comes from the system.
    writeFile(temporary.path() + "/occupied", "a file where the folder should be");
    root = temporary.path() + "/occupied/tinterra";
    EXPECT_TRUE(openError().starts_with("Could not create the folder " + root.toStdString() + ": "))
        << openError();
}

TEST_F(SaveFolder, RecoversADamagedSaveFromItsBackup) {
    const QByteArray backup = saveWith({{"settings", settingsSection}});
    const QByteArray damaged = R"({"version":2,"sections":{}})";
    writeFile(file, damaged);
    writeFile(file + ".bak", backup);

    const auto storage = open();
    EXPECT_TRUE(storage->status().isRecoveryWarning());
    EXPECT_EQ(storage->status().message(),
              "The latest save was damaged. Your previous complete save was recovered.");
    EXPECT_EQ(storage->section("settings"), settingsSection);
    EXPECT_EQ(readFile(file), backup);
    EXPECT_EQ(readFile(file + ".bak"), backup);
    const QStringList aside = QDir(root).entryList({"state.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(root + "/" + aside[0]), damaged);

    // The notice stays until the next successful write.
    QSignalSpy changed(storage.get(), &AppStorage::statusChanged);
    storage->update("settings", Json{{"sparkle", false}, {"numbers", true}, {"language", nullptr}});
    awaitValue(storage->flush());
    EXPECT_TRUE(storage->status().isNull());
    EXPECT_EQ(changed.count(), 1);
}

// A save whose unknown section would crash the first write (nesting) or freeze the open (a flood
// of keys), as text: building such a tree in the test would take as long.
QByteArray saveWithUnknownSection(const std::string& sectionText) {
    return QByteArray::fromStdString(R"({"version":1,"sections":{"future":)" + sectionText + "}}");
}

// keyFlood(3) yields {"k0":0,"k1":0,"k2":0}, with every key after the first preceded by a comma.
std::string keyFlood(int keys) {
    std::string text = "{";
    for (int key = 0; key < keys; ++key) text += (key ? ",\"k" : "\"k") + std::to_string(key) + "\":0";
    return text + "}";
}

TEST_F(SaveFolder, EveryKindOfDamageIsRecoveredOrRefused) {
    Json badProgress = ProgressState{}.toJson();
    // A streak of 4 above a longest streak of 3 makes the progress section inconsistent.
    badProgress["streak"] = 4;
    badProgress["longestStreak"] = 3;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"not UTF-8", QByteArray("{\"version\":1,\"sections\":{\"x\":{\"a\":\"\xff\"}}}"),
         "Unsupported saved data"},
        {"not JSON", "{\"version\":1,", "Unsupported saved data"},
        {"empty file", "", "Unsupported saved data"},
        {"not an object", "[1]", "Unsupported saved data"},
        {"version 2", R"({"version":2,"sections":{}})", "Unsupported saved data"},
        {"version missing", R"({"sections":{}})", "Unsupported saved data"},
        {"version as text", R"({"version":"1","sections":{}})", "Unsupported saved data"},
        {"sections not an object", R"({"version":1,"sections":[]})", "Unsupported saved data"},
        {"malformed progress", saveWith({{"progress", badProgress}}), "Invalid longest streak"},
        {"sparkle not a boolean", saveWith({{"settings", {{"sparkle", "yes"}, {"numbers", true}}}}),
         "Invalid saved settings"},
        {"numbers missing", saveWith({{"settings", {{"sparkle", true}}}}), "Invalid saved settings"},
        {"daily date invalid", saveWith({{"dailySelection", {{"date", "2026-02-30"}, {"id", "cat"}}}}),
         "Invalid daily selection"},
        {"daily id empty", saveWith({{"dailySelection", {{"date", "2026-02-03"}, {"id", ""}}}}),
         "Invalid daily selection"},
        {"unknown section nested 100,000 deep",
         saveWithUnknownSection("{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}"),
         "Unsupported saved data"},
        {"unknown section with 100,001 keys", saveWithUnknownSection(keyFlood(100'001)),
         "Unsupported saved data"},
    };
    const QByteArray backup = saveWith({{"settings", settingsSection}});
    for (const Case& c : cases) {
        // Clearing the folder drops the previous round's backup and corrupt copy, which the
        // files() check below relies on.
        QDir(root).removeRecursively();
        writeFile(file, c.bytes);
        // Without a backup: refused, and nothing on disk changes.
        EXPECT_EQ(openError(), c.message) << c.name;
        // A refused open must not move, rename or add anything.
        EXPECT_EQ(files(), QStringList{"state.json"}) << c.name;
        EXPECT_EQ(readFile(file), c.bytes) << c.name;

        // With one: recovered.
        writeFile(file + ".bak", backup);
        const auto storage = open();
        EXPECT_TRUE(storage->status().isRecoveryWarning()) << c.name;
        // Whatever the damage, recovery puts the backup bytes back in place.
        EXPECT_EQ(readFile(file), backup) << c.name;
    }
}

TEST_F(SaveFolder, ASectionOfTheWrongTypeCountsAsDamage) {
    // A progress section that is an array, with no backup present, fails as a TypeError rather
    // than with a message.
    writeFile(file, saveWith({{"progress", Json::array()}}));
    EXPECT_THROW(open(), TypeError);
}

TEST_F(SaveFolder, DamagedSaveAndDamagedBackupFailWithTheBackupsError) {
    writeFile(file, R"({"version":2})");
    // The reported error comes from the backup, whose sparkle is 1 rather than a boolean, and
    // neither file is moved aside.
    writeFile(file + ".bak", saveWith({{"settings", {{"sparkle", 1}, {"numbers", true}}}}));
    EXPECT_EQ(openError(), "Invalid saved settings");
    EXPECT_EQ(files(), (QStringList{"state.json", "state.json.bak"}));
}

TEST_F(SaveFolder, MissingSaveOpensFromItsBackupWithoutNoticeOrWrite) {
    const QByteArray backup = saveWith({{"settings", settingsSection}});
    writeFile(file + ".bak", backup);
    // A missing save is not damage: the backup is read, no notice is raised and state.json is not
    // written.
    const auto storage = open();
    EXPECT_TRUE(storage->status().isNull());
    EXPECT_EQ(storage->section("settings"), settingsSection);
    EXPECT_EQ(files(), QStringList{"state.json.bak"});
}

TEST_F(SaveFolder, UnknownSectionsSurviveALoadAndALaterWrite) {
    const Json unknown = Json::parse(R"({"z":[1,2.5,{"deep":null}],"a":"text","order":{"b":1,"a":2}})");
    writeFile(file, saveWith({{"futureFeature", unknown}, {"settings", settingsSection}}));

    const auto storage = open();
    storage->update("settings", Json{{"sparkle", false}, {"numbers", false}, {"language", nullptr}});
    storage->update("progress", ProgressState{}.toJson());
    awaitValue(storage->flush());

    const Json written = Json::parse(readFile(file).toStdString());
    // Comparing the dumps checks key order as well as content.
    EXPECT_EQ(written["sections"]["futureFeature"].dump(), unknown.dump());  // same keys, same order
    std::vector<std::string> order;
    for (const auto& item : written["sections"].items()) order.push_back(item.key());
    // Sections already on disk keep their places, and a new one goes at the end.
    EXPECT_EQ(order, (std::vector<std::string>{"futureFeature", "settings", "progress"}));
}

// Write behaviour, on a backend that counts, holds and fails writes.
class AppStorageWrites : public ::testing::Test {
protected:
    // ScriptedBackend records the bytes written, counts started writes, and can hold or fail
    // writes on request.
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    // The storage is built directly rather than through open, so it starts with no sections.
    std::shared_ptr<AppStorage> storage = std::make_shared<AppStorage>(backend);

    Json lastWritten() const { return Json::parse(backend->written.back().toStdString()); }
};

TEST_F(AppStorageWrites, UpdatesInOneGoAreWrittenTogether) {
    storage->update("a", {{"n", 1}});
    storage->update("b", {{"n", 2}});
    awaitValue(storage->flush());
    ASSERT_EQ(backend->writesStarted, 1);
    EXPECT_EQ(lastWritten()["sections"], Json::parse(R"({"a":{"n":1},"b":{"n":2}})"));
    // Each update adds one to the revision, so two updates give 2, and the single write carried
    // both.
    EXPECT_EQ(storage->savedRevision(), 2);

    awaitValue(storage->flush());  // nothing new: nothing written
    EXPECT_EQ(backend->writesStarted, 1);
}

TEST_F(AppStorageWrites, ABurstOfAThousandUpdatesCostsAtMostTwoWrites) {
    for (int i = 1; i <= 1000; ++i) storage->update("progress", {{"n", i}});
    awaitValue(storage->flush());
    EXPECT_LE(backend->writesStarted, 2);
    EXPECT_EQ(lastWritten()["sections"]["progress"]["n"], 1000);

    // The same while a write is under way: the burst adds at most one write.
    backend->holdWrites = true;
    // With writes held, settleEvents lets the n = 0 write start and stay in flight, so exactly one
    // write is held while the next thousand updates arrive.
    storage->update("progress", {{"n", 0}});
    settleEvents();
    ASSERT_EQ(backend->held.size(), 1u);
    const int before = backend->writesStarted;
    for (int i = 1; i <= 1000; ++i) storage->update("progress", {{"n", i}});
    backend->holdWrites = false;
    backend->releaseHeldWrites();
    awaitValue(storage->flush());
    // The thousand updates made during the held write cost exactly one further write, which
    // carries n = 1000.
    EXPECT_EQ(backend->writesStarted - before, 1);
    EXPECT_EQ(lastWritten()["sections"]["progress"]["n"], 1000);
}

TEST_F(AppStorageWrites, WritesNeverOverlapAndEachCarriesTheStateAtItsStart) {
    backend->holdWrites = true;
    storage->update("a", {{"n", 1}});
    settleEvents();
    storage->update("a", {{"n", 2}});
    settleEvents();
    EXPECT_EQ(backend->writesStarted, 1);  // the second waits for the first
    backend->holdWrites = false;
    backend->releaseHeldWrites();
    awaitValue(storage->flush());
    // The two writes arrive in order: the first carries n = 1, captured when it started, not the
    // later value 2.
    ASSERT_EQ(backend->written.size(), 2u);
    EXPECT_EQ(Json::parse(backend->written[0].toStdString())["sections"]["a"]["n"], 1);
    EXPECT_EQ(Json::parse(backend->written[1].toStdString())["sections"]["a"]["n"], 2);
}

TEST_F(AppStorageWrites, AFailedWriteKeepsMemoryAsTheTruthUntilTheNextFlushSucceeds) {
    QSignalSpy changed(storage.get(), &AppStorage::statusChanged);
    backend->failWrites = true;
    storage->update("settings", settingsSection);
    // The failure reaches the caller of flush as a StorageIoError, while the section stays in
    // memory and savedRevision stays 0.
    EXPECT_THROW(awaitValue(storage->flush()), StorageIoError);
    ASSERT_TRUE(storage->status().isError());
    EXPECT_EQ(storage->status().message(), "Could not write state.json: No space left on device");
    EXPECT_EQ(storage->section("settings"), settingsSection);
    EXPECT_EQ(storage->savedRevision(), 0);
    EXPECT_GE(changed.count(), 1);

    // A later failure must not block the chain either.
    storage->update("other", {{"x", 1}});
    EXPECT_THROW(awaitValue(storage->flush()), StorageIoError);

    backend->failWrites = false;
    const int notificationsBefore = changed.count();
    // Once writes succeed again, a single flush writes every section updated during the failures,
    // and exactly one status change clears the error.
    awaitValue(storage->flush());
    EXPECT_TRUE(storage->status().isNull());
    EXPECT_EQ(lastWritten()["sections"], Json({{"settings", settingsSection}, {"other", {{"x", 1}}}}));
    EXPECT_EQ(storage->savedRevision(), storage->revision());
    EXPECT_EQ(changed.count(), notificationsBefore + 1);

    // Success after success tells no one.
    storage->update("other", {{"x", 2}});
    awaitValue(storage->flush());
    // No status change is signalled when the status was already clear.
    EXPECT_EQ(changed.count(), notificationsBefore + 1);
}

TEST_F(AppStorageWrites, UpdateStoresACopyAndRefusesWhatCannotBeSaved) {
    Json section = {{"list", {1, 2}}};
    storage->update("s", section);
    // Changing the caller's Json afterwards leaves the stored section untouched, so update stored
    // a copy.
    section["list"].push_back(3);
    EXPECT_EQ(storage->section("s"), Json({{"list", {1, 2}}}));

    EXPECT_THROW(storage->update("s", Json::array()), TypeError);
    EXPECT_THROW(storage->update("s", Json{{"bad", std::string("\xff\xfe")}}), TypeError);
    // The two refused updates, a non-object and an invalid UTF-8 string, leave the revision at 1
    // and the section unchanged.
    EXPECT_EQ(storage->revision(), 1);
    EXPECT_EQ(storage->section("s"), Json({{"list", {1, 2}}}));
    EXPECT_EQ(storage->section("missing"), std::nullopt);
}

TEST(AppStorage, SectionOfTheWrongTypeIsATypeError) {
    const auto storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>(), Json{{"progress", 5}});
    // The constructor accepted a progress value of the wrong type; the TypeError comes only when
    // that section is read.
    EXPECT_THROW(storage->section("progress"), TypeError);
}

}  // namespace
}  // namespace tinterra

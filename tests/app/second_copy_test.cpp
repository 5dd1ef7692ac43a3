// Two copies of the game on one data folder (a child double-clicking twice): the second says so
// and goes by itself, and the save stays as the first copy has it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <map>

#include "state/storage_lock.h"

namespace tinterra {
namespace {

const QByteArray kSave = R"({"version":1,"sections":{"settings":{"sparkle":true,"numbers":true}}})";

// "state.json" and its siblings with their bytes.
std::map<QString, QByteArray> saveFiles(const QString& root) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(root).entryList({"state.json*"}, QDir::Files | QDir::Hidden)) {
        QFile file(root + "/" + name);
        if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
    }
    return files;
}

class SecondCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(program()));
        ASSERT_TRUE(QDir().mkpath(root));
        QFile save(root + "/state.json");
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write(kSave);
    }
    void TearDown() override {
        for (QProcess* game : {&first, &second}) {
            if (game->state() == QProcess::NotRunning) continue;
            game->kill();
            game->waitForFinished();
        }
    }

    static QString program() { return QCoreApplication::applicationDirPath() + "/tinterra"; }

    void launch(QProcess& game) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", temporary.path());
        if (!environment.contains("QT_QPA_PLATFORM")) environment.insert("QT_QPA_PLATFORM", "offscreen");
        game.setProcessEnvironment(environment);
        game.start(program(), {});
        ASSERT_TRUE(game.waitForStarted(10000));
    }

    QTemporaryDir temporary;
    QString root = temporary.path() + "/tinterra";
    QProcess first;
    QProcess second;
};

TEST_F(SecondCopyTest, TheSecondCopyQuitsWithoutTouchingTheSave) {
    launch(first);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(root + "/" + StorageLock::fileName) && waited.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(root + "/" + StorageLock::fileName)) << "the first copy took the folder";
    // Its start-up writes are done once the folder stays the same for two seconds (a sanitizer
    // build starts many times slower).
    auto before = saveFiles(root);
    for (int rounds = 0; rounds < 30; ++rounds) {
        QThread::msleep(2000);
        auto now = saveFiles(root);
        if (now == before) break;
        before = std::move(now);
    }

    launch(second);
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second copy quits by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(saveFiles(root), before);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy plays on";
}

}  // namespace
}  // namespace tinterra

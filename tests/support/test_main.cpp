#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QThreadPool>
#include <cstdio>

#include "platform/on_worker.h"

namespace {

// Writes the exit status to the file TINTERRA_EXIT_STATUS_FILE names, when it names one: Wine
// sometimes never ends a process that has used TLS sockets, and scripts/wine-run then ends it once
// the program has said how it went.
void tellExitStatus(int status) {
    const QString path = qEnvironmentVariable("TINTERRA_EXIT_STATUS_FILE");
    if (path.isEmpty()) return;
    std::fflush(nullptr);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray::number(status) + "\n");
}

}  // namespace

// Tests run inside a Qt application so that event loops, timers, network and painting work,
// offscreen unless the caller chose a platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TINTERRA_SOURCE_DIR"))
        qputenv("TINTERRA_SOURCE_DIR", TINTERRA_SOURCE_DIR_DEFAULT);
    if (qEnvironmentVariableIsEmpty("TINTERRA_BIN_DIR"))
        qputenv("TINTERRA_BIN_DIR", TINTERRA_BIN_DIR_DEFAULT);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    // Work a test left on the pool (sprites, fonts) may still use the GUI: it ends first.
    QThreadPool::globalInstance()->waitForDone();
    tinterra::endLastingPools();
    tellExitStatus(status);
    return status;
}

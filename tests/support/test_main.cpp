#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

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
    const int result = RUN_ALL_TESTS();
    // Work still running on the pool (sprites drawing text, say) needs the fonts, which go with
    // the GUI part of the application, before the application's own wait for the pool.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

// The Linux launcher of the game: owns the process and the window, and runs the game library in
// it through the library's one entry. Everything else (the native side, the fonts, the start
// route and the quit after the first frame that start-up measurements ask for) is the game's.

#include <QApplication>
#include <QThreadPool>
#include <QWidget>

#include "main/app_entry.h"

namespace {
// The window's first size, in logical pixels: the same as the Windows program's.
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tinterra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tinterra"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tinterra"));
    window.resize(windowWidth, windowHeight);
    tinterra_main(&window);
    window.show();
    const int status = QApplication::exec();
    // Work still on the pool (the sprites and fonts drawn from launch) uses the GUI, which goes
    // with the application: it ends first, so that quitting right after start cannot abort.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

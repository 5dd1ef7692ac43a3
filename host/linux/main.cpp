// The Linux launcher of the game: owns the process and the window, and runs the game library in
// it. With TINTERRA_QUIT_AFTER_FIRST_FRAME set it quits with status 0 as soon as the Library's
// first frame has been painted, which start-up measurements wait for. With TINTERRA_START_ROUTE
// set to a route path ("/paint/heart-08") the game starts there instead of at the Library.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/app_fonts.h"
#include "app/theme.h"
#include "main/app_entry.h"
#include "native/font_configuration.h"
#include "native/platform_channel_handler.h"
#include "platform/first_frame_notifier.h"
#include "platform/first_frame_report.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tinterra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tinterra"));
    // The game's fonts, and only they, before the first text reads them; unless fontconfig was
    // given a configuration of the user's choice.
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE") &&
        tinterra::native::useFontConfiguration(tinterra::shippedFontConfiguration()))
        tinterra::setShippedFontsInstalled();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tinterra"));
    window.resize(tinterra::theme::metrics::windowWidth, tinterra::theme::metrics::windowHeight);

    if (qEnvironmentVariableIsSet("TINTERRA_QUIT_AFTER_FIRST_FRAME")) {
        // The paint has reached the screen once the event that drew it is over.
        QObject::connect(&tinterra::FirstFrameNotifier::instance(),
                         &tinterra::FirstFrameNotifier::libraryFramePainted, &application, [] {
                             tinterra::reportFirstFrame();
                             QTimer::singleShot(0, [] { QApplication::exit(0); });
                         });
    }

    // The desktop answers the game's native requests (data folder, image actions).
    tinterra::native::registerPlatformChannel();
    // TINTERRA_START_ROUTE opens a route directly (tests and demonstrations open a picture).
    const QByteArray startRoute = qgetenv("TINTERRA_START_ROUTE");
    if (startRoute.isEmpty()) {
        tinterra_main(&window);
    } else {
        tinterra_main_at(&window, startRoute.constData());
    }
    window.show();
    return QApplication::exec();
}

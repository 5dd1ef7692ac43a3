#include "main/app_entry.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "app/app_fonts.h"
#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "l10n/locale_resolution.h"
#include "main/app_root.h"
#include "main/startup_warm_up.h"
#include "main/storage_bootstrap.h"
#include "native/desktop_side.h"
#include "platform/clock.h"
#include "platform/first_frame_notifier.h"
#include "platform/first_frame_report.h"
#include "platform/frame_ticker.h"
#include "platform/on_worker.h"
#include "platform/program_exit.h"
#include "state/local_clock.h"
#include "state/storage_providers.h"

using namespace tinterra;

namespace {

// The longest that the ended program waits for the work it left on its workers.
constexpr int exitPatienceMs = 2000;

QString initialRoute() {
    const QString route = qEnvironmentVariable("TINTERRA_START_ROUTE");
    return route.isEmpty() ? QStringLiteral("/") : route;
}

void quitAfterFirstFrame(QObject* context) {
    QObject::connect(&FirstFrameNotifier::instance(), &FirstFrameNotifier::libraryFramePainted, context, [] {
        // The paint has reached the screen once the event that drew it is over.
        reportFirstFrame();
        endProgram(0);
    });
}

}  // namespace

extern "C" void tinterra_main(QWidget* view) {
    if (native::installDesktopSide(shippedFontConfiguration())) setShippedFontsInstalled();
    if (qEnvironmentVariableIsSet("TINTERRA_QUIT_AFTER_FIRST_FRAME")) quitAfterFirstFrame(view);
    FirstFrameNotifier::instance().expectFirstFrame(theme::durations::startupPatience);
    const std::string locale = resolvePreferredLocales(preferredLocales());
    warmUpInBackground(locale, view->devicePixelRatioF());
    // The language list names every language in its own script: the other fonts come a moment
    // after the first frame, once the thumbnails in view have arrived.
    QObject::connect(&FirstFrameNotifier::instance(), &FirstFrameNotifier::libraryFramePainted, view, [] {
        QTimer::singleShot(theme::durations::deferredFonts, [] { loadRemainingFonts(); });
    });
    const Theme theme = buildTheme(locale);
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);

    // The game draws edge to edge on its own background colour.
    view->setAutoFillBackground(true);
    view->setPalette(theme.palette);

    // The one frame source of the game, on the system clock; every animation gets it from here.
    FrameSource& frames = *new FrameSource(SystemClock::instance());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bootstrap = new StorageBootstrap([] { return openNativeStorage(); },
                                           [&frames, route = initialRoute()](StateContainer& container) {
                                               return new AppRoot(container, frames, nullptr, route);
                                           },
                                           frames, view);
    bootstrap->offerFreshStart([] { return openNativeStorage(StorageStart::fresh); },
                               std::make_shared<SystemLocalClock>());
    layout->addWidget(bootstrap);
    // It goes with the view, after the screens that animate on it (children go in the order
    // they were added).
    frames.setParent(view);
    // Once the game is gone (the save written and let go), the work it left on its own pools ends
    // before Qt does; work that would keep the process on (a slow photo) ends with it.
    QObject::connect(view, &QObject::destroyed, [] {
        if (!endLastingPools(exitPatienceMs)) endProcessNow();
    });
}

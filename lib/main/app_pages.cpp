#include <QVBoxLayout>

#include "app/icon_button.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "create/create_screen.h"
#include "finish/complete_screen.h"
#include "finish/daily_screen.h"
#include "finish/gallery_screen.h"
#include "main/app_root.h"
#include "paint/paint_screen.h"
#include "platform/first_frame_notifier.h"
#include "platform/state_container.h"
#include "screens/library_screen.h"

namespace tinterra {

namespace {

// A full-screen page whose screen is not part of the game yet: the screen's background and
// the way back.
QWidget* fullScreenPage(StateContainer& container, Router& router) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, theme::colours::background);
    page->setPalette(background);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(theme::metrics::pageMargin, theme::metrics::pageMargin,
                               theme::metrics::pageMargin, theme::metrics::pageMargin);
    auto* back = new IconButton(theme::icons::close,
                                container.read(localizationsProvider).text("common.back_to_library"), page);
    layout->addWidget(back, 0, Qt::AlignTop | Qt::AlignLeading);
    layout->addStretch(1);
    QObject::connect(back, &QAbstractButton::clicked, page, [&router] {
        if (router.canPop()) router.pop();
    });
    return page;
}

}  // namespace

PageBuilder appPageBuilder(StateContainer& container, Router& router, FrameSource& frames) {
    return [&container, &router, &frames](const RouteMatch& match) -> QWidget* {
        if (match.pattern == QLatin1String(routes::paint))
            return new PaintScreen(container, router, frames, match.parameter(QStringLiteral("id")));
        if (match.pattern == QLatin1String(routes::complete))
            return new CompleteScreen(container, router, frames, match.parameter(QStringLiteral("id")));
        if (match.pattern == QLatin1String(routes::create))
            return new CreateScreen(container, router, frames);
        if (match.fullScreen()) return fullScreenPage(container, router);
        if (match.pattern == QLatin1String(routes::library)) {
            auto* library = new LibraryScreen(container, router, frames);
            library->onFirstContentPaint([] { FirstFrameNotifier::instance().libraryPainted(); });
            return library;
        }
        if (match.pattern == QLatin1String(routes::daily)) return new DailyScreen(container, router, frames);
        return new GalleryScreen(container, router, frames);
    };
}

}  // namespace tinterra

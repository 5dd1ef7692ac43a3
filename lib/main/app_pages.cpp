/*
 * Builds the factory that turns a matched route into a new screen widget. Each screen receives the
 * shared container, router and frame source. Patterns are tested in turn against the route
 * constants.
 */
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

// The lambda captures by reference, so the container, router and frames must outlive the builder
// and every page it makes.
PageBuilder appPageBuilder(StateContainer& container, Router& router, FrameSource& frames) {
    return [&container, &router, &frames](const RouteMatch& match) -> QWidget* {
        if (match.pattern == QLatin1String(routes::paint))
            return new PaintScreen(container, router, frames, match.parameter(QStringLiteral("id")));
        if (match.pattern == QLatin1String(routes::complete))
            return new CompleteScreen(container, router, frames, match.parameter(QStringLiteral("id")));
        if (match.pattern == QLatin1String(routes::create))
            return new CreateScreen(container, router, frames);
        if (match.pattern == QLatin1String(routes::library)) {
            auto* library = new LibraryScreen(container, router, frames);
            // The library is the only screen here that reports its first content paint to
            // FirstFrameNotifier.
            library->onFirstContentPaint([] { FirstFrameNotifier::instance().libraryPainted(); });
            return library;
        }
        if (match.pattern == QLatin1String(routes::daily)) return new DailyScreen(container, router, frames);
        // Any pattern not tested above gets a gallery screen, not only the gallery route.
        return new GalleryScreen(container, router, frames);
    };
}

}  // namespace tinterra

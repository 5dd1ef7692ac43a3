/*
 * Presents a Router's full-screen stack above the tab shell and animates each change. Every change
 * signal runs syncFullScreen. It first settles any running transition, keeps the pages whose
 * locations match the router's stack from the bottom, and builds the rest with the page builder.
 * Popped pages are grabbed and then deleted, while replaced pages wait in leftPages under the
 * incoming page. The overlay shows the picture of the entering or leaving page, and the frame
 * ticker drives its amount until finishTransition shows the real pages.
 */
#include "app/router_view.h"

#include <QVBoxLayout>

#include "app/app_shell.h"
#include "app/native_window_insets.h"
#include "app/page_transition_overlay.h"
#include "app/theme.h"

namespace tinterra {

namespace {

struct TransitionTiming {
    std::chrono::milliseconds duration;
    QEasingCurve curve;
};

// Leaving plays the route's curve backwards from fully shown to gone.
TransitionTiming timingOf(PageTransition transition, bool entering) {
    using namespace theme;
    switch (transition) {
        case PageTransition::slideUp:
            return {durations::fullScreenSlide, QEasingCurve(entering ? curves::slideUp : curves::slideDown)};
        case PageTransition::fadeScale:
            return {entering ? durations::completeForward : durations::completeBack,
                    QEasingCurve(curves::complete)};
        case PageTransition::none:
            break;
    }
    // PageTransition::none lands here; startTransition finishes such a change at once, so tick
    // never divides by this zero duration.
    return {std::chrono::milliseconds(0), QEasingCurve(QEasingCurve::Linear)};
}

}  // namespace

RouterView::RouterView(Router& appRouter, PageBuilder builder, FrameSource& frameSource, QWidget* parent)
    : QWidget(parent),
      router(appRouter),
      build(std::move(builder)),
      frames(frameSource),
      ticker(frameSource, [this](std::chrono::microseconds elapsed) { tick(elapsed); }) {
    appShell = new AppShell(router, build, frames);
    shellWrapper = new NativeWindowInsets(appShell, this);
    overlay = new PageTransitionOverlay(this);
    connect(&router, &Router::changed, this, &RouterView::syncFullScreen);
    syncFullScreen();
    finishTransition();  // what the router starts with is simply there
}

RouterView::~RouterView() {
    // The ticker's callback captures this and calls tick; disposing it here ends that link before
    // the view's members are destroyed.
    ticker.dispose();
}

QWidget* RouterView::topFullScreenPage() const {
    return pages.empty() ? nullptr : pages.back().content;
}

void RouterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shellWrapper->setGeometry(rect());
    for (const Page& page : pages) page.wrapper->setGeometry(rect());
    // Left pages still sit under the entering picture until finishTransition, so they follow the
    // size too.
    for (QWidget* page : leftPages) page->setGeometry(rect());
    overlay->setGeometry(rect());
}

void RouterView::syncFullScreen() {
    // Settling first means enteringPage and leftPages belong only to this change, and every
    // current page is visible before any grab.
    finishTransition();
    const std::vector<RouteMatch>& stack = router.fullScreenStack();
    size_t kept = 0;
    while (kept < pages.size() && kept < stack.size() && pages[kept].location == stack[kept].location) ++kept;
    if (kept == pages.size() && kept == stack.size()) return;

    QPixmap leavingPicture;
    PageTransition leavingTransition = PageTransition::none;
    // Only a pure shortening counts as a pop; pages [a, b, c] against the stack [a, d] give kept 1
    // with a longer stack, so d enters.
    const bool popping = stack.size() == kept;
    if (popping) {
        // The leaving page is pictured before it is deleted, and it leaves with its own route's
        // transition, found again from its location.
        leavingPicture = pages.back().wrapper->grab();
        if (auto leaving = matchRoute(pages.back().location)) leavingTransition = leaving->transition;
    }
    while (pages.size() > kept) {
        QWidget* gone = pages.back().wrapper;
        pages.pop_back();
        if (popping) {
            gone->hide();
            gone->deleteLater();
        } else {
            leftPages.push_back(gone);
        }
    }
    for (size_t index = kept; index < stack.size(); ++index) {
        QWidget* content = build(stack[index]);
        auto* wrapper = new NativeWindowInsets(content, this);
        wrapper->setGeometry(rect());
        wrapper->hide();
        pages.push_back({stack[index].location, wrapper, content});
    }
    // Raising in stack order puts the top page above the others and the overlay above all of them.
    for (const Page& page : pages) page.wrapper->raise();
    overlay->raise();

    if (popping) {
        if (!pages.empty()) pages.back().wrapper->show();
        if (pages.empty()) shellWrapper->show();
        startTransition(leavingPicture, leavingTransition, Direction::leaving);
        return;
    }
    // The pages under the new top are shown at once; only the top one travels.
    for (size_t index = kept; index + 1 < pages.size(); ++index) pages[index].wrapper->show();
    enteringPage = pages.back().wrapper;
    startTransition(enteringPage->grab(), stack.back().transition, Direction::entering);
}

void RouterView::startTransition(const QPixmap& picture, PageTransition transition, Direction way) {
    running = transition;
    direction = way;
    if (transition == PageTransition::none) {
        finishTransition();
        return;
    }
    overlay->start(picture, transition);
    overlay->setAmount(way == Direction::entering ? 0 : 1);
    ticker.start();
}

void RouterView::tick(std::chrono::microseconds elapsed) {
    const TransitionTiming timing = timingOf(running, direction == Direction::entering);
    // Progress is the elapsed time over the duration in microseconds, capped at 1. A fadeScale
    // page leaving halfway through completeBack gives progress 0.5 and an amount of curve(0.5).
    const double progress = std::min(
        1.0, static_cast<double>(elapsed.count()) /
                 static_cast<double>(
                     std::chrono::duration_cast<std::chrono::microseconds>(timing.duration).count()));
    if (progress >= 1) {
        finishTransition();
        return;
    }
    overlay->setAmount(direction == Direction::entering ? timing.curve.valueForProgress(progress)
                                                        : timing.curve.valueForProgress(1 - progress));
}

void RouterView::finishTransition() {
    ticker.stop();
    overlay->clear();
    if (enteringPage) {
        enteringPage->show();
        enteringPage = nullptr;
    }
    for (const Page& page : pages) page.wrapper->setVisible(true);
    shellWrapper->setVisible(pages.empty());
    deleteLeftPages();
    running = PageTransition::none;
}

void RouterView::deleteLeftPages() {
    for (QWidget* page : leftPages) {
        page->hide();
        // Hidden at once; deleteLater frees them only after control returns to the event loop.
        page->deleteLater();
    }
    leftPages.clear();
}

}  // namespace tinterra

/*
 * Tests RouterView and the tab shell, driven by a Router on a manually advanced clock. The
 * fixture's page builder records every RouteMatch it receives and returns a label showing that
 * location. This lets tests count how many pages were built and read which one is on top. Tabs are
 * changed by real mouse clicks on the tab bar. Full-screen transitions are either completed at
 * once with finishTransition or timed by advancing the clock and delivering frames.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/app_shell.h"
#include "app/router_view.h"
#include "app/shell_tab.h"
#include "app/tab_bar.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"

namespace tinterra {
namespace {

// A router view on a manual clock whose pages are labels naming their location.
class ShellFixture : public ::testing::Test {
protected:
    // The view is built here, after every other member exists, because it takes the router and the
    // frame source.
    ShellFixture() {
        view = std::make_unique<RouterView>(
            router,
            [this](const RouteMatch& match) -> QWidget* {
                // Each call is recorded, so built.size() counts page builds and built.back() is
                // the last match given to the builder.
                built.push_back(match);
                return new QLabel(match.location);
            },
            frames);
        view->resize(800, 600);
        // One label per branch; the "Daily" accessible name checked later comes from this list.
        view->shell()->setTabLabels({"Library", "Daily", "Gallery"});
        view->show();
    }

    // Gives an empty string when the current branch's top page is not a QLabel.
    QString shownBranchPage() const {
        auto* page = qobject_cast<QLabel*>(view->shell()->branchView(router.currentBranch())->topPage());
        return page ? page->text() : QString();
    }

    // The clock moves first and then a single frame is delivered, so advance(319) reaches tickers
    // as one frame 319 ms later.
    void advance(int ms) {
        clock.advanceMs(ms);
        frames.deliverFrame();
    }

    void tapTab(int index) { QTest::mouseClick(view->shell()->tabBar()->tab(index), Qt::LeftButton); }

    // Declaration order matters: frames needs clock, the view needs router and frames, and view is
    // destroyed first because it is declared last.
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    Router router;
    std::vector<RouteMatch> built;
    std::unique_ptr<RouterView> view;
};

TEST_F(ShellFixture, StartsOnTheLibraryTabWithOnlyItsBranchBuilt) {
    EXPECT_EQ(shownBranchPage(), "/library");
    ASSERT_EQ(built.size(), 1u);
    // Branches not yet visited have no view, which is why only one page was built.
    EXPECT_EQ(view->shell()->branchView(1), nullptr);
    EXPECT_EQ(view->shell()->branchView(2), nullptr);
    EXPECT_TRUE(view->shell()->tabBar()->tab(0)->isSelected());
    EXPECT_TRUE(view->shell()->isVisible());
}

TEST_F(ShellFixture, TappingTabsSwitchesBranchesAndKeepsEachBranchsPages) {
    QWidget* libraryPage = view->shell()->branchView(0)->topPage();
    tapTab(1);
    EXPECT_EQ(router.currentBranch(), 1);
    EXPECT_EQ(shownBranchPage(), "/daily");
    EXPECT_FALSE(libraryPage->isVisible());
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(view->shell()->tabBar()->tab(index)->isSelected(), index == 1) << index;
    }
    tapTab(0);
    // The same widget comes back on returning to the tab. The two builds are the library and daily
    // pages.
    EXPECT_EQ(view->shell()->branchView(0)->topPage(), libraryPage);  // kept, not rebuilt
    EXPECT_TRUE(libraryPage->isVisible());
    EXPECT_EQ(built.size(), 2u);
}

// Re-tapping the selected tab keeps "/library" and reuses its page, with no second build.
TEST_F(ShellFixture, TappingTheSelectedTabShowsItsStartPageWithoutRebuildingIt) {
    QWidget* libraryPage = view->shell()->branchView(0)->topPage();
    tapTab(0);
    EXPECT_EQ(router.location(), "/library");
    EXPECT_EQ(view->shell()->branchView(0)->topPage(), libraryPage);
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(ShellFixture, FullScreenRoutesCoverTheTabBarAndPopBackToTheSameTab) {
    tapTab(2);
    router.push("/paint/heart");
    view->finishTransition();
    QWidget* paint = view->topFullScreenPage();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(paint)->text(), "/paint/heart");
    EXPECT_EQ(built.back().parameter("id"), "heart");
    EXPECT_TRUE(paint->isVisible());
    EXPECT_FALSE(view->shell()->tabBar()->isVisible());
    // The full-screen page's container covers the whole view, including where the tab bar lies.
    EXPECT_EQ(paint->parentWidget()->geometry(), view->rect());  // the whole view, tab bar included

    router.replace("/complete/heart");
    view->finishTransition();
    EXPECT_EQ(qobject_cast<QLabel*>(view->topFullScreenPage())->text(), "/complete/heart");
    EXPECT_EQ(view->fullScreenPageCount(), 1);

    router.pop();
    view->finishTransition();
    EXPECT_EQ(view->topFullScreenPage(), nullptr);
    EXPECT_TRUE(view->shell()->tabBar()->isVisible());
    EXPECT_EQ(shownBranchPage(), "/gallery");
    EXPECT_TRUE(view->shell()->tabBar()->tab(2)->isSelected());
}

TEST_F(ShellFixture, AnotherIdBuildsANewPage) {
    router.go("/paint/a");
    view->finishTransition();
    QPointer<QWidget> first = view->topFullScreenPage();
    router.go("/paint/b");
    view->finishTransition();
    // The replaced page goes through deferred deletion, so posted DeferredDelete events are
    // flushed before checking that the QPointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(qobject_cast<QLabel*>(view->topFullScreenPage())->text(), "/paint/b");
}

struct TransitionCase {
    const char* path;
    // Durations in milliseconds of the push and of the pop back.
    int forwardMs;
    int backMs;
};

class TransitionTest : public ShellFixture, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, RunsForItsDurationInEachDirection) {
    const TransitionCase& c = GetParam();
    router.push(c.path);
    EXPECT_TRUE(view->transitionRunning());
    // During the transition the new page stays hidden while a picture of it animates, so the shell
    // is still seen underneath.
    EXPECT_FALSE(view->topFullScreenPage()->isVisible());  // its picture travels first
    // One millisecond short of the duration keeps the transition running, and the next 1 ms ends
    // it. For "/complete/heart" that is 499 then 1 on the way in, and 299 then 1 on the way back.
    advance(c.forwardMs - 1);
    EXPECT_TRUE(view->transitionRunning());
    EXPECT_TRUE(view->shell()->isVisible());  // still seen under the entering page
    advance(1);
    EXPECT_FALSE(view->transitionRunning());
    EXPECT_TRUE(view->topFullScreenPage()->isVisible());
    EXPECT_FALSE(view->shell()->isVisible());

    router.pop();
    EXPECT_TRUE(view->transitionRunning());
    EXPECT_TRUE(view->shell()->isVisible());
    advance(c.backMs - 1);
    EXPECT_TRUE(view->transitionRunning());
    advance(1);
    EXPECT_FALSE(view->transitionRunning());
}

// The paint route takes 500 ms each way; the complete route takes 500 ms in and 300 ms out.
INSTANTIATE_TEST_SUITE_P(FullScreenRoutes, TransitionTest,
                         ::testing::Values(TransitionCase{"/paint/heart", 500, 500},
                                           TransitionCase{"/complete/heart", 500, 300}));

// The pill animation is still running at 319 ms and reaches its end at 320 ms. One further 16 ms
// frame passes before hasRunningTickers turns false.
TEST_F(ShellFixture, TheTabPillSettlesAfterItsAnimationAndStopsAskingForFrames) {
    tapTab(1);
    ShellTab* daily = view->shell()->tabBar()->tab(1);
    EXPECT_TRUE(frames.hasRunningTickers());
    advance(319);
    EXPECT_TRUE(frames.hasRunningTickers());
    advance(1);
    advance(16);
    EXPECT_FALSE(frames.hasRunningTickers());
    EXPECT_TRUE(daily->isSelected());
    EXPECT_EQ(daily->accessibleName(), "Daily");
}

}  // namespace
}  // namespace tinterra

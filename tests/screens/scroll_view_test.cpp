/*
 * Checks three ScrollView behaviours: a sideways list scrolled in both layout directions, a drag
 * past the start that stretches and springs back, and a vertical pull that refreshes only beyond a
 * threshold. Frames come from a manual FrameSource on a ManualClock, so animations advance only
 * when the test moves the clock and delivers a frame.
 */
#include "screens/scroll_view.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <memory>

#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "support/test_support.h"

namespace tinterra::testing {
namespace {

// A sideways list of `count` boxes, 100 wide and 10 apart, in a view 250 wide.
class SidewaysList : public ::testing::Test {
protected:
    // Each call replaces the view, so boxes is cleared first because its pointers belong to the
    // content of the view being replaced.
    void make(Qt::LayoutDirection direction, int count = 10) {
        boxes.clear();
        owned = std::make_unique<ScrollView>(Qt::Horizontal, frames);
        ScrollView& view = *owned;
        view.setLayoutDirection(direction);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (int i = 0; i < count; ++i) {
            auto* box = new QWidget(content);
            box->setFixedSize(100, 40);
            row->addWidget(box);
            boxes.push_back(box);
        }
        view.setContent(content);
        view.resize(250, 40);
        view.show();
        settleEvents();
    }

    // Where a box lies in the view.
    QRect shown(int index) const {
        return QRect(boxes[index]->mapTo(owned.get(), QPoint()), boxes[index]->size());
    }

    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    std::unique_ptr<ScrollView> owned;
    std::vector<QWidget*> boxes;
};

TEST_F(SidewaysList, StartsAtTheReadingStartAndScrollsTowardsTheEnd) {
    struct Case {
        Qt::LayoutDirection direction;
        // With right-to-left the first box sits against the right edge: 250 - 100 = 150.
        int firstLeft;  // where the first box starts in the view at offset 0
    };
    for (const Case& test : {Case{Qt::LeftToRight, 0}, Case{Qt::RightToLeft, 150}}) {
        make(test.direction);
        ScrollView& view = *owned;
        // Ten boxes and nine gaps make content 1090 wide, so the furthest offset is 1090 - 250 =
        // 840.
        EXPECT_EQ(view.maxOffset(), 10 * 100 + 9 * 10 - 250);
        EXPECT_EQ(shown(0).left(), test.firstLeft) << test.direction;
        view.scrollTo(view.maxOffset());
        const QRect last = shown(9);
        EXPECT_TRUE(QRect(0, 0, 250, 40).contains(last)) << int(test.direction);
    }
}

TEST_F(SidewaysList, ADragPastTheStartStretchesAndSpringsBack) {
    make(Qt::LeftToRight);
    ScrollView& view = *owned;
    // Five moves of 20 drag the finger 100 to the right from the start, where there is nothing
    // left to scroll.
    QTest::mousePress(boxes[0], Qt::LeftButton, {}, QPoint(10, 10));
    for (int step = 1; step <= 5; ++step) QTest::mouseMove(boxes[0], QPoint(10 + step * 20, 10));
    EXPECT_EQ(view.offset(), 0);
    EXPECT_GT(view.overscroll(), 0);
    // 100 minus the slop is what an unresisted stretch would show once the drag has passed the
    // slop.
    EXPECT_LT(view.overscroll(), 100 - ScrollView::dragSlop);  // resisted
    QTest::mouseRelease(boxes[0], Qt::LeftButton, {}, QPoint(110, 10));
    // The spring-back is expected to be complete once the clock has moved 400 ms and one frame is
    // delivered.
    clock.advanceMs(400);
    frames.deliverFrame();
    EXPECT_EQ(view.overscroll(), 0);
}

TEST(RefreshPull, OnlyAPullPastTheThresholdRefreshes) {
    ManualClock clock;
    FrameSource frames(clock, FrameSource::Driver::manual);
    struct Case {
        int pull;
        bool refreshes;
    };
    for (const Case& test : {Case{40, false}, Case{400, true}}) {
        ScrollView view(Qt::Vertical, frames);
        auto* content = new QWidget;
        content->setFixedHeight(1000);
        view.setContent(content);
        view.resize(300, 400);
        view.show();
        int refreshes = 0;
        view.setOnRefresh([&]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        });
        QTest::mousePress(content, Qt::LeftButton, {}, QPoint(50, 20));
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(content, QPoint(50, 20 + test.pull * step / 10));
        QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(50, 20 + test.pull));
        settleEvents();
        // The threshold is only known to lie between 40 and 400; settleEvents lets the refresh
        // coroutine run before the count is checked.
        EXPECT_EQ(refreshes, test.refreshes ? 1 : 0) << test.pull;
    }
}

}  // namespace
}  // namespace tinterra::testing

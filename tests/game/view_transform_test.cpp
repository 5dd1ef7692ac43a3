/*
 * Checks ViewTransform, which maps a cell grid onto a viewport with a scale and an offset. Frames
 * are driven by hand through a ManualClock and a manual FrameSource, so every animation step is
 * explicit. The tests cover the fitted layout and scale limits, and the rubber band that softens
 * panning and pinching past the limits. They also cover the springs that bring the view back,
 * double-tap zoom, resize and saved-view handling, visible-cell ranges and screen/cell conversion.
 * The free helpers smoothstep and rubberBand are checked at the end.
 */
#include "game/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "game/smoothstep.h"

namespace tinterra {
namespace {

// A view on a hand-driven clock: frames come only when the test asks for them.
class View : public ::testing::Test {
protected:
    ManualClock clock;
    // With the manual driver, the view advances only when deliverFrame is called.
    FrameSource frames{clock, FrameSource::Driver::manual};

    // Runs 16 ms frames until the animation ends (at most `limitMs`), calling `each` after every
    // frame; returns the time it took.
    int settle(ViewTransform& view, const std::function<void()>& each = {}, int limitMs = 5000) {
        int elapsed = 0;
        // The time limit ends the loop even if an animation never settles, so a failing test stops
        // instead of hanging.
        while (view.isAnimating() && elapsed < limitMs) {
            clock.advanceMs(16);
            elapsed += 16;
            frames.deliverFrame();
            if (each) each();
        }
        return elapsed;
    }
};

constexpr double eps = 1e-9;

TEST_F(View, FitsTheGridAndCentresItWhereItLeavesRoom) {
    ViewTransform view(10, 20, frames);
    int notified = 0;
    QObject::connect(&view, &ViewTransform::changed, [&] { ++notified; });
    view.setViewport({400, 300});
    EXPECT_EQ(notified, 1);
    // The 28 px taken from each dimension is a 14 px margin on every side, which is also the y
    // offset below.
    EXPECT_DOUBLE_EQ(view.fitScale(), 13.6);  // min(372 / 10, 272 / 20)
    EXPECT_DOUBLE_EQ(view.scale(), 13.6);
    // The grid is 10 * 13.6 = 136 px wide, so it is centred in the 400 px width.
    EXPECT_NEAR(view.offset().x(), (400 - 136) / 2.0, eps);
    EXPECT_NEAR(view.offset().y(), 14, eps);
    EXPECT_DOUBLE_EQ(view.minScale(), 0.7 * 13.6);
    // 108.8 is 8 times the fit scale.
    EXPECT_DOUBLE_EQ(view.maxScale(), 108.8);
    ViewTransform tiny(512, 512, frames);
    tiny.setViewport({400, 300});
    // Here 8 times the fit scale would be about 4.25, so the 72 px floor decides.
    EXPECT_DOUBLE_EQ(tiny.maxScale(), 72);  // a cell can always be zoomed to 72 pixels
}

TEST_F(View, AGridThatFitsOneWayCannotBeDraggedThatWay) {
    ViewTransform view(10, 20, frames);
    view.setViewport({400, 300});
    const QPointF fitted = view.offset();
    // The finger moves 50 px to the right. The grid already fits horizontally, so any movement
    // that way is rubber band only.
    view.gestureUpdate({250, 150}, {200, 150}, 1);
    EXPECT_GT(view.offset().x(), fitted.x());  // the rubber band gives a little
    EXPECT_LT(view.offset().x(), fitted.x() + 50);
    view.gestureEnd();
    EXPECT_TRUE(view.isAnimating());
    settle(view);
    EXPECT_NEAR(view.offset().x(), fitted.x(), eps);
    EXPECT_NEAR(view.offset().y(), fitted.y(), eps);
}

TEST_F(View, RubberBandDuringAGestureStaysWithinItsBounds) {
    ViewTransform view(100, 100, frames);
    view.setViewport({400, 400});
    // Centres cell 50 at 20 px per cell, so the 2000 px grid starts at x = 200 - 1000 = -800.
    view.zoomToCell({50, 50}, 20);
    settle(view);
    ASSERT_DOUBLE_EQ(view.scale(), 20);
    // Pan far to the right: the grid's left edge may come at most 90 pixels past its limit.
    double previous = view.offset().x();
    // Forty 100 px moves add 4000 px, putting the unbanded left edge far past the margin.
    for (int step = 1; step <= 40; ++step) {
        view.gestureUpdate({200.0 + 100 * step, 200}, {200.0 + 100 * (step - 1), 200}, 1);
        const double overshoot = view.offset().x() - ViewTransform::margin;
        EXPECT_GT(view.offset().x(), previous);
        EXPECT_LT(overshoot, 90);
        previous = view.offset().x();
    }
    // After that much drag the overshoot is near the 90 px that rubberBand approaches.
    EXPECT_GT(previous - ViewTransform::margin, 80);
    // The unbanded position followed the fingers all the way.
    EXPECT_NEAR(view.gestureOffset().x(), 200 - 50 * 20 + 4000, 1e-6);
}

TEST_F(View, PinchingBeyondTheLimitsGrowsEverMoreSlowly) {
    struct Case {
        double factor;
        bool beyondMax;
    };
    // One pass pinches 1.5 times per update past maxScale, and the other pinches 0.6 times per
    // update below minScale.
    for (const Case test : {Case{1.5, true}, Case{0.6, false}}) {
        ViewTransform view(20, 20, frames);
        view.setViewport({300, 300});
        const double limit = test.beyondMax ? view.maxScale() : view.minScale();
        for (int i = 0; i < 30; ++i) {
            view.gestureUpdate({150, 150}, {150, 150}, test.factor);
            const double unbanded = view.gestureScale();
            if ((test.beyondMax && unbanded > limit) || (!test.beyondMax && unbanded < limit)) {
                // The shown scale is limit * (unbanded / limit)^0.45. For example, an unbanded
                // scale of four times the limit shows at about 1.87 times the limit.
                EXPECT_NEAR(view.scale(), limit * std::pow(unbanded / limit, 0.45), 1e-9 * limit);
                // The shown scale lags ever further behind the fingers.
                EXPECT_LT(std::abs(std::log(view.scale() / limit)), std::abs(std::log(unbanded / limit)));
            }
        }
        EXPECT_TRUE(test.beyondMax ? view.scale() > limit : view.scale() < limit);
    }
}

TEST_F(View, ReleaseSpringsBackToTheLimitWithoutBounceKeepingTheCentreCell) {
    ViewTransform view(40, 40, frames);
    view.setViewport({500, 500});
    // On a 40 x 40 grid in 500 px the fit is 472 / 40 = 11.8, so a scale of 60 lies within the
    // limits.
    view.zoomToCell({10.5, 12.5}, 60);
    settle(view);
    const double max = view.maxScale();
    // Ten pinches of 1.4 take the unbanded scale about 29 times higher, far past maxScale.
    for (int i = 0; i < 10; ++i) view.gestureUpdate({250, 250}, {250, 250}, 1.4);
    ASSERT_GT(view.scale(), max);
    // Captured before release: the spring back must keep this cell at the centre.
    const QPointF centre = view.viewportCentreCell();
    view.gestureEnd();
    EXPECT_FALSE(view.interacting());
    ASSERT_TRUE(view.isAnimating());
    double lowest = view.scale();
    const int took = settle(view, [&] { lowest = std::min(lowest, view.scale()); });
    EXPECT_LT(took, 5000);
    EXPECT_DOUBLE_EQ(view.scale(), max);
    EXPECT_GE(lowest, max * (1 - 1e-12));  // critically damped: never below the target
    EXPECT_NEAR(view.viewportCentreCell().x(), centre.x(), 1e-6);
    EXPECT_NEAR(view.viewportCentreCell().y(), centre.y(), 1e-6);
    // Once settled, the unbanded gesture scale matches the shown one again.
    EXPECT_DOUBLE_EQ(view.gestureScale(), view.scale());
}

TEST_F(View, ReleaseInsideTheLimitsStartsNoAnimation) {
    ViewTransform view(40, 40, frames);
    view.setViewport({500, 500});
    view.zoomToCell({20, 20}, 30);
    settle(view);
    // A 0.3 px pan and a factor of 1.0001 stay within the limits, so there is nothing to spring
    // back from.
    view.gestureUpdate({250.3, 250}, {250, 250}, 1.0001);
    view.gestureEnd();
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(View, SpringEndStates) {
    struct Case {
        bool bounce;
        bool overshoots;
    };
    for (const Case test : {Case{true, true}, Case{false, false}}) {
        ViewTransform view(40, 40, frames);
        view.setViewport({500, 500});
        // The offset that centres cell (8.5, 30.5) at 40 px. Near the bottom edge it may lie
        // outside the allowed offsets.
        const QPointF target = view.offsetCentring({8.5, 30.5}, 40);
        // With bounce the scale overshoots 40 before settling. Without bounce it never goes past
        // 40.
        view.animateTo(target, 40, test.bounce);
        double highest = view.scale();
        const int took = settle(view, [&] { highest = std::max(highest, view.scale()); });
        EXPECT_LT(took, 2000) << test.bounce;
        EXPECT_FALSE(view.isAnimating());
        // Exactly on the (clamped) target at the end.
        EXPECT_EQ(view.scale(), 40);
        // The comparison is exact, so the final frame lands on the clamped target rather than near
        // it.
        EXPECT_EQ(view.offset(), view.clampOffset(target, 40));
        EXPECT_EQ(highest > 40 + 1e-6, test.overshoots) << test.bounce;
    }
}

TEST_F(View, AnimationTargetsAreClampedIntoTheLimits) {
    ViewTransform view(40, 40, frames);
    view.setViewport({500, 500});
    // Scale 1000 exceeds maxScale, and an x offset of 5000 would push the left edge far past the
    // margin.
    view.animateTo({5000, -5000}, 1000);
    settle(view);
    EXPECT_DOUBLE_EQ(view.scale(), view.maxScale());
    EXPECT_EQ(view.offset(), view.clampOffset({5000, -5000}, view.maxScale()));
    EXPECT_DOUBLE_EQ(view.offset().x(), ViewTransform::margin);
}

TEST_F(View, AGestureStopsARunningAnimation) {
    ViewTransform view(40, 40, frames);
    view.setViewport({500, 500});
    view.zoomToCell({5, 5}, 50);
    // One frame into the zoom animation, so the scale is between the start and the target.
    clock.advanceMs(16);
    frames.deliverFrame();
    view.gestureStart();
    EXPECT_FALSE(view.isAnimating());
    const double scale = view.scale();
    clock.advanceMs(16);
    frames.deliverFrame();
    // With the animation stopped by gestureStart, a further frame leaves the scale untouched.
    EXPECT_EQ(view.scale(), scale);
}

TEST_F(View, DoubleTapZoomsInOrBackToTheFit) {
    ViewTransform view(100, 100, frames);
    // (328 - 28) / 100 = 3.
    view.setViewport({328, 328});  // fit scale 3
    ASSERT_DOUBLE_EQ(view.fitScale(), 3);
    // Just below 2.2 x fit: zoom in to max(3.2 x fit, 36) = 36 around the tapped cell.
    view.gestureUpdate({164, 164}, {164, 164}, 2.19);
    view.gestureEnd();
    settle(view);
    // Read before toggling, since toCell depends on the current scale and offset.
    const QPointF tapped = view.toCell({100, 120});
    view.toggleZoomAt({100, 120});
    settle(view);
    EXPECT_DOUBLE_EQ(view.scale(), 36);
    EXPECT_NEAR(view.viewportCentreCell().x(), tapped.x(), 1e-6);
    EXPECT_NEAR(view.viewportCentreCell().y(), tapped.y(), 1e-6);
    // Above it: back to the whole grid, centred.
    view.toggleZoomAt({10, 10});
    settle(view);
    EXPECT_DOUBLE_EQ(view.scale(), 3);
    // Back at the fit, the 300 px grid leaves the 14 px margin on each side of the 328 px view.
    EXPECT_NEAR(view.offset().x(), 14, 1e-9);
}

TEST_F(View, AResizeKeepsTheCentreCell) {
    ViewTransform view(60, 40, frames);
    view.setViewport({600, 500});
    view.zoomToCell({17.25, 9.5}, 40);
    settle(view);
    const QPointF centre = view.viewportCentreCell();
    // The width grows and the height shrinks, so both axes must be recentred.
    view.setViewport({800, 450});
    EXPECT_NEAR(view.viewportCentreCell().x(), centre.x(), 1e-9);
    EXPECT_NEAR(view.viewportCentreCell().y(), centre.y(), 1e-9);
    EXPECT_DOUBLE_EQ(view.scale(), 40);
    // The fit follows the new size with the same 28 px margins, while the current scale stays 40.
    EXPECT_DOUBLE_EQ(view.fitScale(), std::min(772.0 / 60, 422.0 / 40));
}

TEST_F(View, TheSavedViewAppliesOnlyOnTheFirstLayout) {
    ViewTransform view(60, 40, frames);
    int notified = 0;
    QObject::connect(&view, &ViewTransform::changed, [&] { ++notified; });
    // The optional offset and scale restore a saved view on the first layout.
    view.setViewport({600, 500}, QPointF(-300, -200), 30.0);
    EXPECT_DOUBLE_EQ(view.scale(), 30);
    EXPECT_EQ(view.offset(), QPointF(-300, -200));
    // Same size as before: no change and no notification, whatever saved values are passed.
    view.setViewport({600, 500}, QPointF(0, 0), 12.0);  // same size: nothing
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(view.offset(), QPointF(-300, -200));
    view.setViewport({640, 500}, QPointF(0, 0), 12.0);  // a later layout ignores it
    EXPECT_DOUBLE_EQ(view.scale(), 30);
    // A saved view beyond the limits is brought into them; without both values the grid fits.
    ViewTransform clamped(60, 40, frames);
    // Both saved values are far beyond the limits, so the scale drops to maxScale and the left
    // edge to the margin.
    clamped.setViewport({600, 500}, QPointF(9999, 9999), 9999.0);
    EXPECT_DOUBLE_EQ(clamped.scale(), clamped.maxScale());
    EXPECT_DOUBLE_EQ(clamped.offset().x(), ViewTransform::margin);
    ViewTransform partial(60, 40, frames);
    // With the offset missing, the saved scale is not used and the grid is fitted.
    partial.setViewport({600, 500}, std::nullopt, 30.0);
    EXPECT_DOUBLE_EQ(partial.scale(), partial.fitScale());
}

TEST_F(View, VisibleCellsNeverExtendBeyondTheGrid) {
    struct Case {
        const char* name;
        QPointF pan;  // finger movement during a gesture, from the centre
        double zoom;
        std::optional<CellRange> expected;
    };
    // Fit scale 10; zoomed in 8 times the centre cell (15, 10) stays in the middle at 80 px.
    const Case cases[] = {
        {"whole grid fitted", {0, 0}, 1, CellRange{0, 0, 30, 20}},
        {"dragged far right", {5000, 0}, 1, std::nullopt},
        {"dragged far up", {0, -5000}, 1, std::nullopt},
        {"zoomed in", {0, 0}, 8, CellRange{12, 7, 18, 13}},
        {"zoomed in and dragged to the corner", {-9000, -9000}, 8, std::nullopt},
        {"zoomed out and dragged away", {-9000, 9000}, 0.2, std::nullopt},
    };
    for (const Case& test : cases) {
        ViewTransform view(30, 20, frames);
        view.setViewport({328, 328});
        // Pinches about the view centre first, then pans by the case's finger movement.
        view.gestureUpdate({164, 164}, {164, 164}, test.zoom);
        view.gestureUpdate(QPointF(164, 164) + test.pan, {164, 164}, 1);
        // Cases without an expected range check only that the range stays inside 0..30 x 0..20 and
        // is not inverted.
        const CellRange range = view.visibleCells();
        EXPECT_GE(range.left, 0) << test.name;
        EXPECT_GE(range.top, 0) << test.name;
        EXPECT_LE(range.right, 30) << test.name;
        EXPECT_LE(range.bottom, 20) << test.name;
        EXPECT_LE(range.left, range.right) << test.name;
        EXPECT_LE(range.top, range.bottom) << test.name;
        if (test.expected) {
            EXPECT_EQ(range, *test.expected) << test.name;
        }
    }
}

TEST_F(View, ConvertsBetweenScreenAndCells) {
    ViewTransform view(10, 10, frames);
    // (168 - 28) / 10 = 14, and the 14 px margin is the offset.
    view.setViewport({168, 168});  // fit scale 14, offset 14
    EXPECT_EQ(view.toCell({14, 14}), QPointF(0, 0));
    // x = 14 + 2.5 * 14 = 49 and y = 14 + 1 * 14 = 28.
    EXPECT_EQ(view.toScreen({2.5, 1}), QPointF(14 + 35, 28));
    // Index 12 on a 10-wide grid is column 2, row 1, so its centre is cell point (2.5, 1.5).
    EXPECT_EQ(view.cellCentre(12), QPointF(14 + 2.5 * 14, 14 + 1.5 * 14));
    EXPECT_EQ(view.visibleCells(), (CellRange{0, 0, 10, 10}));
}

TEST(Smoothstep, EdgesAndMiddle) {
    struct Case {
        double x;
        double value;
    };
    // x = 3 gives t = 0.25, and 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625. The edges clamp to 0 and
    // 1.
    const Case cases[] = {{-1, 0}, {2, 0}, {4, 0.5}, {3, 0.15625}, {6, 1}, {7, 1}};
    for (const Case& test : cases) EXPECT_DOUBLE_EQ(smoothstep(2, 6, test.x), test.value) << test.x;
}

TEST(RubberBand, GrowsEverMoreSlowlyBelowNinetyPixels) {
    EXPECT_EQ(rubberBand(0), 0);
    // The band is symmetric in sign. Ninety pixels of pull gives half of it, and huge pulls
    // approach but never reach 90.
    EXPECT_DOUBLE_EQ(rubberBand(90), 45);
    EXPECT_DOUBLE_EQ(rubberBand(-90), -45);
    EXPECT_LT(rubberBand(1e9), 90);
    EXPECT_GT(rubberBand(1e9), 89.99);
}

}  // namespace
}  // namespace tinterra

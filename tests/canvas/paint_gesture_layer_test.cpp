/*
 * Drives a PaintGestureLayer through GestureFixture with scripted mouse, touch, stylus, wheel and
 * native-gesture events on hand-stepped time, then checks what the layer left behind. The table
 * test gives each GestureCase a fresh fixture, optionally zooms in first, records the starting
 * scale and offset, clears the move count, runs the script and lets the view settle. It then
 * compares the painted cells, move count, stroke ends and view saves against the case, and
 * requires the layer to be idle. Further tests cover a pinch handing over to a one-finger pan,
 * which pointer moves count as play, the grid child being kept out of input, a hold timed on the
 * real system clock, and moving the layer onto another view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gesture_fixture.h"
#include "support/test_support.h"

namespace tinterra::test {
namespace {

// How the view ended up compared with where it began, as changeOf judges it.
enum class ViewChange { unchanged, zoomedIn, zoomedOut, panned };

// Readable names let EXPECT_STREQ print words instead of enum integers when the view check fails.
const char* nameOf(ViewChange change) {
    switch (change) {
        case ViewChange::unchanged:
            return "unchanged";
        case ViewChange::zoomedIn:
            return "zoomed in";
        case ViewChange::zoomedOut:
            return "zoomed out";
        case ViewChange::panned:
            return "panned";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// Scale wins over offset, with a 1% margin: from a scale of 2, anything above 2.02 is zoomedIn and
// anything below 1.98 is zoomedOut, even if the offset also moved. Otherwise a summed x and y
// offset change above 1 counts as panned, so rounding jitter stays unchanged.
ViewChange changeOf(double scaleBefore, QPointF offsetBefore, const ViewTransform& view) {
    if (view.scale() > scaleBefore * 1.01) return ViewChange::zoomedIn;
    if (view.scale() < scaleBefore * 0.99) return ViewChange::zoomedOut;
    const QPointF moved = view.offset() - offsetBefore;
    return std::abs(moved.x()) + std::abs(moved.y()) > 1 ? ViewChange::panned : ViewChange::unchanged;
}

// One pointer story told with real events, and what it must leave behind once the view has come
// to rest: the painted cells (colour 0 is selected and fills columns 0 to 4), the "move" counts,
// the stroke ends and view saves the paint screen hears, and what became of the view.
struct GestureCase {
    const char* name;
    double zoomFirst;  // 1: the fitted view, where the grid cannot be panned
    std::function<void(GestureFixture&)> script;
    // Cell indices as row times ten plus column, following the cases: centreOf(2, 5) lies in cell
    // 52.
    std::set<int> painted;
    // Rows read from moveCount after the script; in these cases a paint stroke alone gives 0 and
    // each finished zoom or pan gives 1.
    std::int64_t moves;
    // Strokes the layer ended; a double tap contributes only its first tap's stroke.
    int strokeEnds;
    // View saves heard after settleView, expected only once any animation has stopped.
    int viewSettles;
    ViewChange view;
};

TEST(PaintGestureLayer, TurnsPointerInputIntoStrokesAndViewChanges) {
    // A pixel in the layer's corner, outside the fitted grid, as the last case relies on.
    const QPoint offGrid(1, 1);
    const GestureCase cases[] = {
        {"a mouse tap shorter than the wait paints on release",
         1,
         [](GestureFixture& f) {
             // A 30 ms press stays under the 70 ms hold, so nothing may be painted until the
             // release.
             f.mousePress(f.centreOf(2, 2));
             f.wait(30);
             EXPECT_TRUE(f.paintedCells().empty()) << "painted before the release";
             f.mouseRelease(f.centreOf(2, 2));
         },
         {22},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a mouse press held still paints after 70 ms",
         1,
         [](GestureFixture& f) {
             f.mousePress(f.centreOf(2, 2));
             // 69 ms then 1 ms more pins the hold boundary to exactly 70 ms.
             f.wait(69);
             EXPECT_TRUE(f.paintedCells().empty()) << "painted before 70 ms";
             f.wait(1);
             EXPECT_EQ(f.paintedCells(), std::set<int>{22}) << "not painted at 70 ms";
             f.mouseRelease(f.centreOf(2, 2));
         },
         {22},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a finger held still paints after 70 ms",
         1,
         [](GestureFixture& f) {
             f.touch().press(0, f.centreOf(2, 2)).commit();
             f.wait(69);
             EXPECT_TRUE(f.paintedCells().empty()) << "painted before 70 ms";
             f.wait(1);
             EXPECT_EQ(f.paintedCells(), std::set<int>{22}) << "not painted at 70 ms";
             f.touch().release(0, f.centreOf(2, 2)).commit();
         },
         {22},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a stylus paints at once",
         1,
         [](GestureFixture& f) {
             // A stylus needs no hold; the move from column 2 to column 4 paints 23 and 24 along
             // the way.
             f.stylus(QEvent::TabletPress, f.centreOf(2, 2), Qt::LeftButton);
             EXPECT_EQ(f.paintedCells(), std::set<int>{22}) << "the stylus waited";
             f.stylus(QEvent::TabletMove, f.centreOf(4, 2), Qt::LeftButton);
             f.stylus(QEvent::TabletRelease, f.centreOf(4, 2), Qt::NoButton);
         },
         {22, 23, 24},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a mouse drag before the wait starts at the press, past a 4 px wobble",
         1,
         [](GestureFixture& f) {
             f.mousePress(f.centreOf(1, 1));
             f.wait(10);
             // A 4 px wobble must not start the stroke. The later drag to column 4 then starts it
             // from the press point, so cell 11 is painted too.
             f.mouseMove(f.centreOf(1, 1) + QPoint(4, 0));
             EXPECT_FALSE(f.layer.isStroking()) << "4 px started the stroke";
             f.mouseMove(f.centreOf(4, 1));
             f.mouseRelease(f.centreOf(4, 1));
         },
         {11, 12, 13, 14},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a finger drag paints the cells of the stroke colour it crosses",
         1,
         [](GestureFixture& f) {
             // The drag crosses columns 2 to 7, but only columns 0 to 4 hold colour 0, so just 52
             // to 54 are painted.
             f.touch().press(0, f.centreOf(2, 5)).commit();
             f.touch().move(0, f.centreOf(7, 5)).commit();
             f.touch().release(0, f.centreOf(7, 5)).commit();
         },
         {52, 53, 54},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"a double click on one cell zooms in and paints only the first click",
         1,
         [](GestureFixture& f) {
             // The second click, 100 ms after the first on the same cell, is a double tap. It
             // zooms in, and the zoom is still animating when the check runs, so nothing is saved
             // yet.
             f.click(f.centreOf(2, 2));
             f.wait(100);
             f.click(f.centreOf(2, 2));
             EXPECT_EQ(f.viewSettles, 0) << "saved before the zoom ended";
         },
         {22},
         1,
         1,
         1,
         ViewChange::zoomedIn},
        {"quick clicks on neighbouring cells paint both",
         1,
         [](GestureFixture& f) {
             f.click(f.centreOf(2, 2));
             f.wait(100);
             f.click(f.centreOf(3, 2));  // 27 px away: a double tap for a finger, not for a mouse
         },
         {22, 23},
         0,
         2,
         0,
         ViewChange::unchanged},
        {"a finger's double tap 27 px away zooms in and paints only the first tap",
         1,
         [](GestureFixture& f) {
             // Finger taps 27 px apart fall within the finger's double-tap reach, unlike the mouse
             // case above.
             f.touch().press(0, f.centreOf(2, 2)).commit();
             f.wait(30);
             f.touch().release(0, f.centreOf(2, 2)).commit();
             f.wait(100);
             f.touch().press(0, f.centreOf(3, 2)).commit();
             f.wait(30);
             f.touch().release(0, f.centreOf(3, 2)).commit();
         },
         {22},
         1,
         1,
         1,
         ViewChange::zoomedIn},
        {"a double tap when zoomed in goes back to the fitted view",
         3,
         [](GestureFixture& f) {
             // Starting at three times the fitted scale, a double tap zooms out to the fit.
             f.click(f.centreOf(4, 4));
             f.wait(100);
             f.click(f.centreOf(4, 4));
         },
         {44},
         1,
         1,
         1,
         ViewChange::zoomedOut},
        {"two taps 40 px apart are two taps",
         1,
         [](GestureFixture& f) {
             f.click(f.centreOf(1, 1));
             f.wait(100);
             // 40 px exceeds the double-tap reach, so both clicks paint.
             f.click(f.centreOf(1, 1) + QPoint(40, 0));
         },
         {11, 12},
         0,
         2,
         0,
         ViewChange::unchanged},
        {"two taps 350 ms apart are two taps",
         1,
         [](GestureFixture& f) {
             f.click(f.centreOf(2, 2));
             // 350 ms exceeds the double-tap window, so both clicks paint.
             f.wait(350);
             f.click(f.centreOf(3, 2));
         },
         {22, 23},
         0,
         2,
         0,
         ViewChange::unchanged},
        {"a second finger within 70 ms pinches and nothing is painted",
         1,
         [](GestureFixture& f) {
             // The second finger lands at 20 ms, before the 70 ms hold fires, so the press turns
             // into a pinch. Stationary keeps finger 0 in the event, and spreading the fingers
             // from 60 to 120 px apart zooms in.
             f.touch().press(0, QPoint(120, 150)).commit();
             f.wait(20);
             f.touch().stationary(0).press(1, QPoint(180, 150)).commit();
             f.wait(100);
             f.touch().move(0, QPoint(90, 150)).move(1, QPoint(210, 150)).commit();
             f.touch().release(0, QPoint(90, 150)).release(1, QPoint(210, 150)).commit();
         },
         {},
         1,
         0,
         1,
         ViewChange::zoomedIn},
        {"a right-button drag pans and never paints",
         2,
         [](GestureFixture& f) {
             // Holding the right button past 70 ms shows the hold never paints for this button.
             f.mousePress(f.centreOf(2, 2), Qt::RightButton);
             f.wait(100);
             f.mouseMove(f.centreOf(2, 2) + QPoint(40, 30));
             f.mouseRelease(f.centreOf(2, 2) + QPoint(40, 30), Qt::RightButton);
         },
         {},
         1,
         0,
         1,
         ViewChange::panned},
        {"a middle-button drag pans and never paints",
         2,
         [](GestureFixture& f) {
             // Here the move comes before the wait, so panning starts at once.
             f.mousePress(f.centreOf(2, 2), Qt::MiddleButton);
             f.mouseMove(f.centreOf(2, 2) + QPoint(-30, -20));
             f.wait(100);
             f.mouseRelease(f.centreOf(2, 2) + QPoint(-30, -20), Qt::MiddleButton);
         },
         {},
         1,
         0,
         1,
         ViewChange::panned},
        {"a wheel notch up zooms in about the pointer",
         1,
         [](GestureFixture& f) {
             // The cell under the pointer must stay put to 1e-9. The scale grows by exp(0.0025 *
             // 60), about 1.162 times the fitted scale.
             const QPoint pointer = f.centreOf(2, 2);
             const QPointF cellBefore = f.view.toCell(pointer);
             f.wheel(pointer, {0, 120});
             EXPECT_NEAR(f.view.toCell(pointer).x(), cellBefore.x(), 1e-9);
             EXPECT_NEAR(f.view.toCell(pointer).y(), cellBefore.y(), 1e-9);
             EXPECT_NEAR(f.view.scale(), f.view.fitScale() * std::exp(0.0025 * 60), 1e-9);
         },
         {},
         1,
         0,
         1,
         ViewChange::zoomedIn},
        {"a wheel notch down zooms out and saves once the view has settled",
         1,
         [](GestureFixture& f) {
             // Zooming out below the fit starts an animation back, and the save waits for it.
             f.wheel(f.centreOf(2, 2), {0, -120});
             EXPECT_TRUE(f.view.isAnimating()) << "no spring back to the centre";
             EXPECT_EQ(f.viewSettles, 0) << "saved before the view settled";
         },
         {},
         1,
         0,
         1,
         ViewChange::zoomedOut},
        {"a sideways wheel does nothing",
         1,
         [](GestureFixture& f) {
             // A purely horizontal wheel must leave scale, offset and counts untouched.
             f.wheel(f.centreOf(2, 2), {120, 0});
         },
         {},
         0,
         0,
         0,
         ViewChange::unchanged},
        {"a trackpad scroll pans and never zooms, and its momentum is not a fling",
         2,
         [](GestureFixture& f) {
             const QPoint pointer = f.centreOf(2, 2);
             // The phased events pan by their pixel deltas. A momentum event after ScrollEnd must
             // leave the offset where the gesture left it.
             f.wheel(pointer, {}, {}, Qt::ScrollBegin);
             f.wheel(pointer, {0, -120}, {-20, -30}, Qt::ScrollUpdate);
             f.wheel(pointer, {0, -120}, {-20, -30}, Qt::ScrollUpdate);
             f.wheel(pointer, {}, {}, Qt::ScrollEnd);
             const QPointF rest = f.view.offset();
             f.wheel(pointer, {0, -120}, {-20, -30}, Qt::ScrollMomentum);
             EXPECT_EQ(f.view.offset(), rest) << "momentum moved the view";
         },
         {},
         1,
         0,
         1,
         ViewChange::panned},
        {"a precise scroll without phases pans",
         2,
         [](GestureFixture& f) {
             // A wheel event with a pixel delta but no phase is still taken as a pan.
             f.wheel(f.centreOf(2, 2), {0, -120}, {0, -40});
         },
         {},
         1,
         0,
         1,
         ViewChange::panned},
        {"a trackpad pinch zooms",
         1,
         [](GestureFixture& f) {
             const QPoint pointer = f.centreOf(2, 2);
             // Three zoom steps of 0.1 between begin and end make one zoom, saved once.
             f.nativeGesture(Qt::BeginNativeGesture, pointer);
             for (int step = 0; step < 3; ++step) f.nativeGesture(Qt::ZoomNativeGesture, pointer, 0.1);
             f.nativeGesture(Qt::EndNativeGesture, pointer);
         },
         {},
         1,
         0,
         1,
         ViewChange::zoomedIn},
        {"a cancelled touch paints nothing and forgets the tap",
         1,
         [](GestureFixture& f) {
             f.touch().press(0, f.centreOf(2, 2)).commit();
             f.wait(30);
             // The cancel drops the pending press. The wait of 70 ms shows the hold timer was
             // stopped too.
             f.touchCancel();
             f.touch().release(0, f.centreOf(2, 2)).commit();  // the screen's end, after the cancel
             f.wait(70);
             EXPECT_TRUE(f.paintedCells().empty()) << "the cancelled press painted";
             f.wait(50);
             // This later tap is treated as a single tap, not the second half of a double tap, so
             // it paints 22 with one stroke end.
             f.touch().press(0, f.centreOf(2, 2)).commit();
             f.wait(30);
             f.touch().release(0, f.centreOf(2, 2)).commit();
         },
         {22},
         0,
         1,
         0,
         ViewChange::unchanged},
        {"presses off the grid start strokes that paint nothing",
         1,
         [offGrid](GestureFixture& f) { f.click(offGrid); },
         {},
         0,
         1,
         0,
         ViewChange::unchanged},
    };
    // Each case gets its own fixture, so no case's counts or view leak into another's.
    for (const GestureCase& test : cases) {
        SCOPED_TRACE(test.name);
        GestureFixture f;
        if (test.zoomFirst != 1) f.zoomIn(test.zoomFirst);
        const double scaleBefore = f.view.scale();
        const QPointF offsetBefore = f.view.offset();
        f.moveCount();  // forget the zoom's rows

        test.script(f);
        // Runs view animations to rest so viewSettles and the final scale and offset are what the
        // case expects.
        f.settleView();

        EXPECT_EQ(f.paintedCells(), test.painted);
        EXPECT_EQ(f.moveCount(), test.moves);
        EXPECT_EQ(f.strokeEnds, test.strokeEnds);
        EXPECT_EQ(f.viewSettles, test.viewSettles);
        EXPECT_STREQ(nameOf(changeOf(scaleBefore, offsetBefore, f.view)), nameOf(test.view));
        // Whatever the story, the layer must end with no stroke and no view gesture in progress.
        EXPECT_FALSE(f.layer.isStroking());
        EXPECT_FALSE(f.layer.inViewGesture());
    }
}

// Two fingers going from 100 to 200 px apart double the fitted scale. Lifting one must keep that
// scale, and the remaining finger then pans one to one: a move of (30, 20) shifts the offset by
// exactly that.
TEST(PaintGestureLayer, LiftingOneOfTwoPinchingFingersPansOnWithoutAJump) {
    GestureFixture f;
    f.touch().press(0, QPoint(100, 150)).press(1, QPoint(200, 150)).commit();
    f.touch().move(0, QPoint(50, 150)).move(1, QPoint(250, 150)).commit();
    const double pinched = f.view.scale();
    EXPECT_NEAR(pinched, 2 * f.view.fitScale(), 1e-9);

    f.touch().stationary(0).release(1, QPoint(250, 150)).commit();
    EXPECT_EQ(f.view.scale(), pinched);
    const QPointF before = f.view.offset();
    f.touch().move(0, QPoint(80, 170)).commit();
    EXPECT_EQ(f.view.scale(), pinched) << "the scale jumped";
    EXPECT_NEAR(f.view.offset().x(), before.x() + 30, 1e-9);
    EXPECT_NEAR(f.view.offset().y(), before.y() + 20, 1e-9);
    // The view gesture lasts until the last finger lifts.
    EXPECT_TRUE(f.layer.inViewGesture());

    f.touch().release(0, QPoint(80, 170)).commit();
    f.settleView();
    EXPECT_FALSE(f.layer.inViewGesture());
    EXPECT_EQ(f.viewSettles, 1);
    EXPECT_TRUE(f.paintedCells().empty());
}

// Hover moves of a stylus without a button, or of an unpressed mouse, and the bare press do not
// count. A 2 px move while pressed does, although it is within the wobble allowance.
TEST(PaintGestureLayer, EveryMoveOfAPressedPointerCountsAsPlayButHoveringDoesNot) {
    GestureFixture f;
    f.stylus(QEvent::TabletMove, f.centreOf(2, 2), Qt::NoButton);
    f.mouseMove(f.centreOf(3, 3));
    EXPECT_FALSE(f.acted()) << "a pointer that is not down counted";
    f.mousePress(f.centreOf(2, 2));
    EXPECT_FALSE(f.acted()) << "the press itself counted before its stroke began";
    f.mouseMove(f.centreOf(2, 2) + QPoint(2, 0));
    EXPECT_TRUE(f.acted());
    f.mouseRelease(f.centreOf(2, 2) + QPoint(2, 0));
}

TEST(PaintGestureLayer, TheGridUnderTheLayerGetsNoPointerInput) {
    // Created with new: once the layer takes it as a child, Qt deletes it along with the layer.
    QWidget* grid = new QWidget;
    GestureFixture f;
    PaintGestureLayer layer(f.ctrl, f.view, f.counters, f.wallClock, grid);
    layer.resize(200, 100);
    layer.show();
    EXPECT_EQ(grid->parentWidget(), &layer);
    EXPECT_EQ(grid->geometry(), QRect(0, 0, 200, 100));
    EXPECT_TRUE(grid->testAttribute(Qt::WA_TransparentForMouseEvents));
    // With mouse transparency set on the grid, childAt finds no child, so all pointer input stays
    // with the layer.
    EXPECT_EQ(layer.childAt(50, 50), nullptr);
}

TEST(PaintGestureLayer, AHeldPressPaintsOnTheSystemClocksTimer) {
    GestureFixture f;
    SystemLocalClock systemClock;
    // Built on SystemLocalClock instead of the fixture's clock, so the 70 ms hold must fire from a
    // real timer; waitUntil polls until it does.
    PaintGestureLayer layer(f.ctrl, f.view, f.counters, systemClock);
    layer.resize(GestureFixture::side, GestureFixture::side);
    QTest::mousePress(&layer, Qt::LeftButton, {}, f.centreOf(2, 2));
    EXPECT_TRUE(f.paintedCells().empty());
    EXPECT_TRUE(testing::waitUntil([&] { return !f.paintedCells().empty(); }));
    EXPECT_EQ(f.paintedCells(), std::set<int>{22});
    QTest::mouseRelease(&layer, Qt::LeftButton, {}, f.centreOf(2, 2));
}

TEST(PaintGestureLayer, MovesOntoAnotherView) {
    GestureFixture f;
    ViewTransform other(10, 10, f.frames);
    other.setViewport(QSizeF(GestureFixture::side, GestureFixture::side));
    // Once switched, the layer must act only on the other view.
    f.layer.setView(other);

    // The old view is told to animate but is never stepped here, so its scale stays at the fit for
    // the check below.
    f.view.animateTo(f.view.offset(), 2 * f.view.fitScale());
    f.wheel(f.centreOf(2, 2), {0, -120});
    EXPECT_EQ(f.view.scale(), f.view.fitScale()) << "the old view still hears the layer";
    EXPECT_LT(other.scale(), other.fitScale());
    EXPECT_TRUE(other.isAnimating());
    // Both views animate on the same frames; only the new one's rest is the layer's concern.
    while (f.view.isAnimating() || other.isAnimating()) {
        // Both views share the fixture's frames, stepped 16 ms at a time. The save must come
        // exactly when the new view stops animating, whatever the old one does.
        f.frameClock.advanceMs(16);
        f.frames.deliverFrame();
        EXPECT_EQ(f.viewSettles, other.isAnimating() ? 0 : 1);
    }
    EXPECT_EQ(f.viewSettles, 1);
}

}  // namespace
}  // namespace tinterra::test

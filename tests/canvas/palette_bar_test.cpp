/*
 * Tests PaletteBar, the strip of colour chips above a PaintController. It checks slot layout and
 * hit testing, accessible buttons, the collapse and burst of completed colours, the raise, scroll
 * and spring animations, the eraser veil, and the contrast of numbers and rims. It also covers the
 * strip staying left to right under an Arabic locale, and the palette_motion curves. BarFixture
 * builds a controller and bar on a manual clock and manually driven frames. Time advances only
 * through run, in 10 ms frames, and render paints the bar alone into an image for pixel checks.
 */
#include "canvas/palette_bar.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "analytics/gameplay_counters.h"
#include "canvas/palette_bar_motion.h"
#include "game/paint_controller.h"
#include "game/test_pictures.h"
#include "l10n/bidi_isolation.h"
#include "l10n/localizations_loader.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "state/picture_progress.h"

namespace tinterra::test {
namespace {

// A picture of one row: the cell values give the colours and how many cells each has.
std::shared_ptr<const pixfmt::PixPicture> rowPicture(const std::string& cells, int paletteSize) {
    return pictureFromRows({cells}, paletteSize);
}

// `count` colours of one cell each.
std::shared_ptr<const pixfmt::PixPicture> paletteOf(int count) {
    // Digits name colours 0 to 9 and letters name 10 onward, so paletteOf(30) ends at 't'.
    std::string cells;
    for (int colour = 0; colour < count; ++colour)
        cells += static_cast<char>(colour < 10 ? '0' + colour : 'a' + colour - 10);
    return rowPicture(cells, count);
}

// A controller and its bar on hand-driven frames; the bar's bursts are recorded.
struct BarFixture {
    ManualClock clock;
    // A manual driver means animations move only when deliverFrame is called.
    FrameSource frames{clock, FrameSource::Driver::manual};
    // The counters timestamp with the same manual clock as everything else.
    GameplayCounters counters = GameplayCounters::offline([this] { return clock.nowMs(); });
    std::unique_ptr<PaintController> ctrl;
    // Declared after ctrl so it is destroyed first, while the controller it was built on still
    // exists.
    std::unique_ptr<PaletteBar> bar;
    // Where and in what colour each onChipBurst fired, in call order.
    std::vector<std::pair<QPointF, QColor>> bursts;

    // Bars get their natural height from sizeHint and the given width.
    PaletteBar& make(std::shared_ptr<const pixfmt::PixPicture> picture, int width = 400,
                     const PictureProgress* restore = nullptr) {
        ctrl = std::make_unique<PaintController>(counters, std::move(picture), restore, clock);
        bar = std::make_unique<PaletteBar>(*ctrl, frames);
        bar->onChipBurst = [this](QPointF at, QColor colour) { bursts.emplace_back(at, colour); };
        bar->resize(width, bar->sizeHint().height());
        return *bar;
    }

    // One frame per 10 ms, rounded up: run(15) delivers two frames.
    void run(int ms) {
        for (int passed = 0; passed < ms; passed += 10) {
            clock.advanceMs(10);
            frames.deliverFrame();
        }
    }

    void tap(int colour) {
        // chipX is in content coordinates; subtracting the scroll offset gives the widget x at the
        // strip's vertical middle.
        const QPoint at(static_cast<int>(bar->chipX(colour) - bar->scrollOffset()), bar->height() / 2);
        QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at);
    }

    QImage render() const {
        QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        bar->render(&image, {}, {}, QWidget::DrawChildren);  // the bar's own paint, no window fill
        return image;
    }

    // The accessible buttons of the bar: their names, left to right as exposed.
    std::vector<QString> buttonNames() const {
        std::vector<QString> names;
        // Each child of the strip's accessible interface is expected to be a button.
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(bar.get());
        for (int index = 0; index < strip->childCount(); ++index) {
            QAccessibleInterface* chip = strip->child(index);
            EXPECT_EQ(chip->role(), QAccessible::Button);
            names.push_back(chip->text(QAccessible::Name));
        }
        return names;
    }
};

// A restore record of `picture` with the cells of `colour` painted.
PictureProgress withColourPainted(GameplayCounters& counters,
                                  std::shared_ptr<const pixfmt::PixPicture> picture, int colour) {
    // Painting every cell of the colour through a fresh controller yields a progress record in
    // which that colour is complete. Cell index to x, y uses the frame width.
    PaintController painter(counters, picture);
    painter.select(colour);
    const pixfmt::PixFrame& frame = picture->frames.front();
    for (int cell = 0; cell < static_cast<int>(frame.cells.size()); ++cell)
        if (frame.cells[static_cast<std::size_t>(cell)] == colour)
            painter.strokeStart(cell % frame.width, cell / frame.width);
    return painter.toProgress();
}

// Slots are 60 px wide after 16 px padding, and the bar is 92 px high. With 4 colours the hint is
// 272 wide, chip 1 centres at 106, and colourAt covers [76, 136). Names wrap the number in
// directional isolates.
TEST(PaletteBar, LaysOutOneSlotPerColourWithAButtonEach) {
    struct Case {
        int colours;
        int width;
    };
    for (const Case test : {Case{4, 400}, Case{12, 800}}) {
        SCOPED_TRACE(test.colours);
        BarFixture f;
        PaletteBar& bar = f.make(paletteOf(test.colours), test.width);
        EXPECT_EQ(bar.sizeHint(), QSize(32 + 60 * test.colours, 92));
        std::vector<QString> expected;
        for (int colour = 0; colour < test.colours; ++colour) {
            EXPECT_DOUBLE_EQ(bar.chipX(colour), 16 + 60 * colour + 30);
            EXPECT_EQ(bar.colourAt(16 + 60 * colour), colour);
            EXPECT_EQ(bar.colourAt(16 + 60 * colour + 59.9), colour);
            expected.push_back("Colour " + QString(QChar(kLeftToRightIsolate)) + QString::number(colour + 1) +
                               QChar(kPopDirectionalIsolate));
        }
        EXPECT_EQ(bar.colourAt(15.9), std::nullopt);
        EXPECT_EQ(bar.colourAt(16 + 60 * test.colours), std::nullopt);
        EXPECT_EQ(f.buttonNames(), expected);
        // Tapping from the last colour down means the first tap already moves the selection away
        // from colour 0.
        for (int colour = test.colours - 1; colour >= 0; --colour) {
            f.tap(colour);
            EXPECT_EQ(f.ctrl->selected(), colour);
        }
    }
}

TEST(PaletteBar, AColourCompleteAtTheStartIsCollapsedUnselectableAndHasNoButton) {
    struct Case {
        const char* name;
        bool paintedBefore;  // else the colour has no cells at all
    };
    for (const Case test : {Case{"painted before", true}, Case{"without cells", false}}) {
        SCOPED_TRACE(test.name);
        BarFixture f;
        // "0112" has colour 1 painted through the restore record; "0022" gives colour 1 no cells
        // at all.
        const auto picture = test.paintedBefore ? rowPicture("0112", 3) : rowPicture("0022", 3);
        const PictureProgress record = withColourPainted(f.counters, picture, 1);
        PaletteBar& bar = f.make(picture, 400, test.paintedBefore ? &record : nullptr);
        bar.show();

        EXPECT_TRUE(bar.isDone(1));
        // A done slot keeps about 1.73 px, less than 2, and is already collapsed with no animation
        // running.
        EXPECT_LT(bar.slotWidth(1), 2);
        EXPECT_NEAR(bar.slotWidth(1), 1.73, 0.01);
        EXPECT_NEAR(bar.contentWidth(), 32 + 120 + bar.slotWidth(1), 1e-9);
        EXPECT_FALSE(bar.isAnimating());
        // x 77 lies inside the collapsed slot, yet colourAt finds no colour there.
        EXPECT_EQ(bar.colourAt(16 + 60 + 1), std::nullopt);
        const int selected = f.ctrl->selected();
        f.tap(1);
        EXPECT_EQ(f.ctrl->selected(), selected);
        EXPECT_EQ(f.buttonNames().size(), 2u);
        // Only two buttons remain; the second stands for colour 2 and shows the number 3.
        EXPECT_TRUE(f.buttonNames()[1].startsWith("Colour ")) << f.buttonNames()[1].toStdString();
        EXPECT_TRUE(f.buttonNames()[1].contains('3'));
        f.ctrl->strokeStart(1, 0);  // a change of the controller does not make it burst late
        EXPECT_TRUE(f.bursts.empty());
    }
}

// In "001" colour 0 has two cells: the first stroke leaves it incomplete, and the second completes
// it. That fires one burst at the chip centre in global coordinates and moves the selection to
// colour 1.
TEST(PaletteBar, CompletingTheSelectedColourPopsBurstsCollapsesAndRaisesTheNext) {
    BarFixture f;
    PaletteBar& bar = f.make(rowPicture("001", 2));
    bar.show();
    const QPointF chipCentre = bar.mapToGlobal(QPointF(bar.chipX(0), 50));

    f.ctrl->strokeStart(0, 0);
    EXPECT_TRUE(f.bursts.empty()) << "burst before the colour was complete";
    f.ctrl->strokeStart(1, 0);
    ASSERT_EQ(f.bursts.size(), 1u);
    EXPECT_EQ(f.bursts[0].first, chipCentre);
    EXPECT_EQ(f.bursts[0].second, QColor(255, 0, 0));
    EXPECT_EQ(f.ctrl->selected(), 1);
    EXPECT_TRUE(bar.isAnimating());

    // The timeline matches palette_motion: the slot keeps 60 px while popping, is collapsed to
    // about 1.73 px by 600 ms, and colour 1 is fully raised by 1300 ms.
    f.run(200);
    EXPECT_DOUBLE_EQ(bar.slotWidth(0), 60) << "collapsed while popping";
    f.run(400);
    EXPECT_NEAR(bar.slotWidth(0), 1.73, 0.01);
    EXPECT_NEAR(bar.sizeHint().width(), 32 + 60 + bar.slotWidth(0), 1);
    f.run(700);
    EXPECT_DOUBLE_EQ(bar.raise(1), 1);
    EXPECT_DOUBLE_EQ(bar.raise(0), 0);
    f.run(20);
    // Twenty more milliseconds with nothing moving must stop the animation.
    EXPECT_FALSE(bar.isAnimating()) << "the ticker runs on with nothing moving";
    EXPECT_EQ(f.buttonNames().size(), 1u);
}

TEST(PaletteBar, TheSelectedChipRisesWithAnOvershootAndTheOtherFalls) {
    BarFixture f;
    PaletteBar& bar = f.make(paletteOf(3));
    EXPECT_EQ(bar.raise(0), 1);
    f.tap(2);
    double highest = 0;
    // Over 400 ms the raised chip must pass 1.05, while the lowered one stays within 0 to 1.
    for (int step = 0; step < 40; ++step) {
        f.run(10);
        highest = std::max(highest, bar.raise(2));
        EXPECT_LE(bar.raise(0), 1);
        EXPECT_GE(bar.raise(0), 0);
    }
    EXPECT_GT(highest, 1.05) << "no overshoot";
    f.run(1000);
    EXPECT_EQ(bar.raise(2), 1);
    EXPECT_EQ(bar.raise(0), 0);
    EXPECT_FALSE(bar.isAnimating());
}

TEST(PaletteBar, AWidePaletteScrollsTheSelectedChipToTheMiddleAsFarAsTheEndsAllow) {
    BarFixture f;
    PaletteBar& bar = f.make(paletteOf(30), 400);
    bar.show();
    f.run(400);
    EXPECT_EQ(bar.scrollOffset(), 0);
    // 30 slots make 1832 px of content in a 400 px bar, so the farthest scroll is 1432.
    const double end = 32 + 60 * 30 - 400;
    EXPECT_DOUBLE_EQ(bar.maxScrollOffset(), end);

    // Centring chip 15 needs 16 + 900 + 30 - 200 = 746 px of scroll. It is not reached at 200 ms
    // but is by 400.
    f.ctrl->select(15);
    f.run(200);
    EXPECT_LT(bar.scrollOffset(), bar.chipX(15) - 200) << "arrived before its 360 ms";
    f.run(200);
    EXPECT_DOUBLE_EQ(bar.scrollOffset(), bar.chipX(15) - 200);
    f.tap(16);
    EXPECT_EQ(f.ctrl->selected(), 16);
    // The end chips cannot reach the middle, so the scroll clamps to 1432 and then to 0.
    f.ctrl->select(29);
    f.run(400);
    EXPECT_DOUBLE_EQ(bar.scrollOffset(), end);
    f.ctrl->select(0);
    f.run(400);
    EXPECT_DOUBLE_EQ(bar.scrollOffset(), 0);
}

TEST(PaletteBar, ADragScrollsWithoutSelectingAndSpringsBackFromTheEnds) {
    BarFixture f;
    PaletteBar& bar = f.make(paletteOf(30), 400);
    // Dragging 100 px left scrolls by 100. Going on to 100 px past the start gives a negative
    // offset of less than 100, then springs back to 0 after release.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(200, 46));
    QTest::mouseMove(&bar, QPoint(100, 46));
    EXPECT_DOUBLE_EQ(bar.scrollOffset(), 100);
    QTest::mouseMove(&bar, QPoint(300, 46));  // 100 px past the start
    EXPECT_LT(bar.scrollOffset(), 0);
    EXPECT_GT(bar.scrollOffset(), -100) << "no resistance past the end";
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(300, 46));
    EXPECT_EQ(f.ctrl->selected(), 0) << "the drag selected a chip";
    f.run(400);
    EXPECT_DOUBLE_EQ(bar.scrollOffset(), 0);
    EXPECT_FALSE(bar.isAnimating());
}

TEST(PaletteBar, TheEraserDimsTheStripUntilAColourIsSelected) {
    BarFixture f;
    PaletteBar& bar = f.make(paletteOf(3));
    const QPoint corner(2, 2);  // no chip there
    EXPECT_EQ(f.render().pixelColor(corner).alpha(), 0);
    // The eraser veils the whole strip, even where no chip is drawn. Tapping a chip brings the
    // brush back and removes the veil.
    f.ctrl->setTool(Tool::eraser);
    const QColor veiled = f.render().pixelColor(corner);
    const QColor veil = bar.style().eraserVeil;
    EXPECT_EQ(veiled.alpha(), veil.alpha());
    EXPECT_NEAR(veiled.red(), veil.red(), 2);
    EXPECT_NEAR(veiled.green(), veil.green(), 2);
    EXPECT_NEAR(veiled.blue(), veil.blue(), 2);
    f.tap(1);
    EXPECT_EQ(f.ctrl->tool(), Tool::brush);
    EXPECT_EQ(f.render().pixelColor(corner).alpha(), 0);
}

// How many pixels of the chip's middle are far darker or far lighter than the chip itself.
std::pair<int, int> numberPixels(const QImage& image, QPointF centre, QColor chip) {
    int darker = 0;
    int lighter = 0;
    const int chipLightness = chip.lightness();
    for (int y = static_cast<int>(centre.y()) - 8; y <= static_cast<int>(centre.y()) + 8; ++y)
        for (int x = static_cast<int>(centre.x()) - 6; x <= static_cast<int>(centre.x()) + 6; ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            if (lightness < chipLightness - 80) ++darker;
            if (lightness > chipLightness + 80) ++lighter;
        }
    return {darker, lighter};
}

TEST(PaletteBar, NumbersAreDarkOnBrightChipsAndLightOnDarkOnes) {
    struct Case {
        QColor colour;
        bool dark;
    };
    const Case cases[] = {{QColor(255, 255, 255), true}, {QColor(255, 255, 0), true},
                          {QColor(0, 255, 0), true},     {QColor(128, 128, 128), false},
                          {QColor(255, 0, 0), false},    {QColor(0, 0, 255), false},
                          {QColor(0, 0, 0), false},      {QColor(170, 170, 170), true}};
    // The threshold puts mid grey (128) on the light side and grey 170 on the dark side.
    for (const Case& test : cases)
        EXPECT_EQ(palette_motion::relativeLuminance(test.colour) > PaletteBarStyle{}.darkNumberAbove,
                  test.dark)
            << test.colour.name().toStdString();

    // Drawn: yellow (index 3) carries a dark number, blue (index 2) a light one.
    BarFixture f;
    PaletteBar& bar = f.make(rowPicture("0123", 4));
    const QImage image = f.render();
    // Chips that are not selected sit 6 px below the middle, which is where these pixel checks
    // look.
    const double lowered = bar.height() / 2.0 + 6;
    const auto [darkOnYellow, lightOnYellow] =
        numberPixels(image, {bar.chipX(3), lowered}, QColor(255, 255, 0));
    EXPECT_GT(darkOnYellow, 5);
    EXPECT_EQ(lightOnYellow, 0);
    const auto [darkOnBlue, lightOnBlue] = numberPixels(image, {bar.chipX(2), lowered}, QColor(0, 0, 255));
    EXPECT_GT(lightOnBlue, 5);
    EXPECT_EQ(darkOnBlue, 0);
}

// A chip about as dark as the screen behind the bar shows its edge by a light rim; others have none.
TEST(PaletteBar, DarkChipsHaveALightRim) {
    BarFixture f;
    PaletteBar& bar = f.make(rowPicture("01234567", 8));  // 2 is blue, 7 black
    bar.resize(560, bar.height());                        // every chip in sight
    const PaletteBarStyle look;
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(look.backdrop);  // what shows behind the bar on the paint screen
    bar.render(&image, {}, {}, QWidget::DrawChildren);
    const double lowered = bar.height() / 2.0 + 6;
    // The brightest pixel just outside the chip's top edge, inside the progress track.
    const auto brightestEdge = [&](int colour) {
        int brightest = 0;
        const int x = static_cast<int>(std::lround(bar.chipX(colour) - bar.scrollOffset()));
        // Scans from the chip radius out through the rim stroke in half-pixel steps, straight
        // above the chip centre.
        for (double radius = look.chipRadius; radius <= look.chipRadius + look.rimStroke; radius += 0.5)
            brightest = std::max(brightest, qGray(image.pixel(x, static_cast<int>(lowered - radius))));
        return brightest;
    };
    const int backdrop = qGray(look.backdrop.rgb());
    EXPECT_GT(brightestEdge(7), backdrop + 60) << "black chip";
    EXPECT_LT(brightestEdge(2), backdrop + 40) << "blue chip";
}

TEST(PaletteBar, TheStripRunsLeftToRightInArabic) {
    // The application direction is set to right to left and restored at the end, so later tests
    // see left to right.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget screen;  // outlives the bar, which it holds as a child
    screen.setLayoutDirection(Qt::RightToLeft);
    BarFixture f;
    f.make(rowPicture("0123", 4));
    PaletteBar& bar = *f.bar;
    bar.setParent(&screen);
    // Arabic strings come from the assets directory named by TINTERRA_SOURCE_DIR.
    bar.setLocalizations(
        loadGameLocalizations("ar", std::string(qgetenv("TINTERRA_SOURCE_DIR")) + "/assets"));
    bar.resize(400, 92);
    // The bar keeps left-to-right layout even though its parent and the application run right to
    // left.
    EXPECT_EQ(bar.layoutDirection(), Qt::LeftToRight);

    // Red (colour 1) is painted left of blue (colour 3), at the slots' places.
    const QImage image = f.render();
    const int y = bar.height() / 2 + 6;
    // Sampled 15 px left of each chip centre: green at colour 1, blue at colour 2.
    EXPECT_EQ(image.pixelColor(static_cast<int>(bar.chipX(1)) - 15, y), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(static_cast<int>(bar.chipX(2)) - 15, y), QColor(0, 0, 255));
    EXPECT_LT(bar.chipX(1), bar.chipX(2));

    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_EQ(strip->childCount(), 4);
    for (int index = 1; index < 4; ++index)
        EXPECT_LT(strip->child(index - 1)->rect().x(), strip->child(index)->rect().x());
    const QString first = strip->child(0)->text(QAccessible::Name);
    // The first name must begin with the Arabic prefix from the loaded localizations.
    EXPECT_TRUE(first.startsWith(QString::fromUtf8("اللون"))) << first.toStdString();

    f.tap(2);
    EXPECT_EQ(f.ctrl->selected(), 2);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(PaletteBar, AccessibleButtonsSelectAndShowTheSelection) {
    BarFixture f;
    PaletteBar& bar = f.make(paletteOf(4));
    bar.show();
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&bar);
    QAccessibleInterface* third = strip->child(2);
    EXPECT_FALSE(third->state().selected);
    EXPECT_TRUE(strip->child(0)->state().selected);
    // Chip 2's slot starts at 16 + 120. Its button is 60 by 64, centred on y 46, so its top is at
    // 14, mapped to global coordinates.
    EXPECT_EQ(third->rect(), QRect(bar.mapToGlobal(QPoint(16 + 120 + 30 - 30, 46 - 32)), QSize(60, 64)));
    ASSERT_NE(third->actionInterface(), nullptr);
    // The press action selects the chip just as a tap does, and the selected state follows.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.ctrl->selected(), 2);
    EXPECT_TRUE(third->state().selected);
    EXPECT_EQ(strip->indexOfChild(third), 2);
}

TEST(PaletteBarMotion, PopsThenFadesAndShrinksAway) {
    using namespace palette_motion;
    EXPECT_DOUBLE_EQ(completedChipLook(0).scale, 1);
    double largest = 0;
    // Samples the first 0.25 s in 5 ms steps; the peak must land between 1.35 and 1.45.
    for (double s = 0; s < 0.25; s += 0.005) largest = std::max(largest, completedChipLook(s).scale);
    // An underdamped pop towards 1.35 overshoots a little before it settles there.
    EXPECT_GT(largest, 1.35);
    EXPECT_LT(largest, 1.45);
    EXPECT_NEAR(completedChipLook(0.249).scale, 1.35, 0.03);
    EXPECT_NEAR(completedChipLook(0.25).scale, 1.35, 1e-9);
    EXPECT_DOUBLE_EQ(completedChipLook(0.25).opacity, 1);
    // After the pop, opacity halves by 0.4 s, and the chip is gone by 0.55 s.
    EXPECT_NEAR(completedChipLook(0.4).opacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(completedChipLook(0.55).scale, 0);
    EXPECT_DOUBLE_EQ(collapsedSlotFraction(0.2), 1);
    // The slot is still whole at 0.2 s; by 0.55 s it is about 1.73 of 60 px.
    EXPECT_NEAR(60 * collapsedSlotFraction(0.55), 1.73, 0.01);
    EXPECT_DOUBLE_EQ(chipRise(0), 0);
    EXPECT_DOUBLE_EQ(chipFall(0), 1);
    // Rise and fall start at 0 and 1 and settle to within 1e-3 of their ends by 1.2.
    EXPECT_NEAR(chipRise(1.2), 1, 1e-3);
    EXPECT_NEAR(chipFall(1.2), 0, 1e-3);
}

}  // namespace
}  // namespace tinterra::test

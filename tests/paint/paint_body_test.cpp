/*
 * Tests for the paint screen's body, built on PaintFixture. Each test seeds a saved
 * PictureProgress with recordWith and saveRecord, opens the screen with open(), and drives it
 * through the controller, keys, mouse or the clock with advance(). It then checks the saved
 * record, the router's location and the counted events. The sections cover restoring a painting
 * and its view, a record that does not match the picture, delayed and immediate saving, pauses
 * while the app is in the background, the finish and its route change, going back, keys, and the
 * save banner. Time moves only when a test calls advance(), so delays can be checked to the
 * millisecond.
 */
#include <QKeyEvent>

#include "app/text_block.h"
#include "canvas/effects_controller.h"
#include "canvas/paint_gesture_layer.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/pill.h"
#include "export/mode_chip.h"
#include "export/print_options.h"
#include "game/view_transform.h"
#include "overlays/modal_overlay.h"
#include "overlays/text_button.h"
#include "paint/round_tool.h"
#include "paint/save_banner.h"
#include "paint/tools_column.h"
#include "paint_fixture.h"
#include "state/scripted_backend.h"
#include "state/settings_store.h"

namespace tinterra::testing {
namespace {

using namespace std::chrono_literals;

// ---- restoring ----

struct RestoreCase {
    // Each row's name becomes the test's suffix through the name generator given to the
    // instantiation.
    const char* name;
    int painted;
    std::int64_t mistakes;
    std::int64_t elapsedMs;
    std::int64_t bucketsLeft;
    std::int64_t timesFinished;
    // The saved view: a scale without offsets should come back with the offset (0, 0), while
    // offsets without a scale restore no view at all.
    std::optional<double> scale;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    // Whether the painted cells come back. The rows show that a record with timesFinished 1 is not
    // restored, while one with no cells but 1200 ms of play is.
    bool restores;
    std::optional<QPointF> offset;  // the offset handed to the view with the scale
};

// Combines the fixture with a RestoreCase, so each row runs with a fresh fixture.
class Restore : public PaintFixture, public ::testing::WithParamInterface<RestoreCase> {};

// cellsDone is expected to equal painted only when the row restores, and 0 otherwise. The
// fingerprint from recordWith is never changed here, so no row should report a failed restore.
TEST_P(Restore, RestoresOnlyAPaintingInProgressWithItsView) {
    const RestoreCase& given = GetParam();
    PictureProgress record = recordWith(given.painted);
    record.mistakes = given.mistakes;
    record.elapsedMs = given.elapsedMs;
    record.bucketsLeft = given.bucketsLeft;
    record.timesFinished = given.timesFinished;
    record.viewScale = given.scale;
    record.viewOffsetX = given.offsetX;
    record.viewOffsetY = given.offsetY;
    saveRecord(record);
    open();
    EXPECT_EQ(controller().cellsDone(), given.restores ? given.painted : 0);
    // Asserting first keeps the dereferences below from touching an empty optional.
    ASSERT_EQ(body().restoredView().has_value(), given.offset.has_value());
    if (given.offset) {
        EXPECT_EQ(body().restoredView()->offset, *given.offset);
        EXPECT_DOUBLE_EQ(body().restoredView()->scale, *given.scale);
    }
    EXPECT_FALSE(body().restoreFailed());
}

// For example, "noSavedView" saves offsets (5, 5) but no scale and expects no restored view: the
// offsets alone are not enough.
INSTANTIATE_TEST_SUITE_P(
    PaintBody, Restore,
    ::testing::Values(RestoreCase{"inProgressWithView", 3, 0, 0, 3, 0, 40.0, 12.5, -8.0, true,
                                  QPointF(12.5, -8)},
                      RestoreCase{"scaleWithoutOffset", 3, 0, 0, 3, 0, 40.0, std::nullopt, std::nullopt, true,
                                  QPointF(0, 0)},
                      RestoreCase{"onlyTimeSpent", 0, 0, 1200, 3, 0, 20.0, 1.0, 2.0, true, QPointF(1, 2)},
                      RestoreCase{"noSavedView", 3, 0, 0, 3, 0, std::nullopt, 5.0, 5.0, true, std::nullopt},
                      RestoreCase{"untouched", 0, 0, 0, 3, 1, 40.0, 12.5, -8.0, false, std::nullopt},
                      RestoreCase{"finished", 8, 0, 5000, 3, 1, 40.0, 12.5, -8.0, false, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A saved scale of 300 must be the view's scale right after opening, with no fit applied over it.
TEST_F(PaintFixture, TheRestoredScaleIsTheViewsFirstScale) {
    PictureProgress record = recordWith(2);
    record.viewScale = 300;  // between the fitted scale and its limits
    saveRecord(record);
    open();
    EXPECT_DOUBLE_EQ(body().view().scale(), 300);
}

// ---- a damaged saved painting ----

PictureProgress damaged(PictureProgress record) {
    // Only the fingerprint changes, so the record's cells and counts stay valid but no longer
    // belong to the picture being opened.
    record.fingerprint = "v1-not-this-picture";
    return record;
}

// While the restore problem shows, there is no top bar and digit keys do nothing: key 2 leaves
// colour 0 selected. Backing out must leave the stored section exactly as it was and count one
// load_error.
TEST_F(PaintFixture, ADamagedRecordIsLeftUntouchedWhenThePlayerBacksOut) {
    saveRecord(damaged(recordWith(3)));
    // The snapshot is taken before open(), so any write made while opening, closing or settling
    // would make the final comparison fail.
    const Json before = *storage->section(ProgressStore::sectionName);
    open();
    ASSERT_TRUE(body().restoreFailed());
    ASSERT_NE(body().restoreProblem(), nullptr);
    EXPECT_EQ(body().topBar(), nullptr);  // no painting, so no keys either
    QTest::keyClick(&body(), Qt::Key_2);
    EXPECT_EQ(controller().selected(), 0);
    body().restoreProblem()->backButton()->click();
    EXPECT_EQ(router->location(), "/library");
    // The screen is destroyed and queued events run, so a save made on teardown would land before
    // the comparison.
    screen.reset();
    settleEvents();
    EXPECT_EQ(*storage->section(ProgressStore::sectionName), before);
    drainCounts();
    EXPECT_EQ(counted("load_error"), std::vector<std::string>{"started/none=1"});
}

// Retrying clears the damaged run: the new record starts with 0 cells. One stroke at (0, 0) plus
// saveNow then records 1 cell, and exactly one retry is counted.
TEST_F(PaintFixture, StartAgainClearsTheDamagedRunAndPaints) {
    saveRecord(damaged(recordWith(3)));
    open();
    body().restoreProblem()->retryButton()->click();
    settleEvents();
    EXPECT_FALSE(body().restoreFailed());
    ASSERT_NE(body().topBar(), nullptr);
    ASSERT_NE(saved(), nullptr);
    EXPECT_EQ(saved()->cellsDone, 0);
    controller().strokeStart(0, 0);
    body().saveNow();
    EXPECT_EQ(saved()->cellsDone, 1);
    drainCounts();
    EXPECT_EQ(counted("retry").size(), 1u);
}

// ---- saving ----

TEST_F(PaintFixture, TenChangesWithinASecondSaveOnce1500msAfterTheFirst) {
    // Changes come at 0, 100, …, 900 ms and the loop ends at 1000 ms. The 499 ms step reaches 1499
    // ms and the 1 ms step reaches 1500 ms. So the delay runs from the first change and later
    // changes do not push it back. Every stroke hits a wrong cell, which makes 10 mistakes.
    open();
    QSignalSpy saves(store().get(), &ProgressStore::changed);
    for (int change = 0; change < 10; ++change) {
        controller().select(change % 2 ? 1 : 0);  // each select is a change
        controller().strokeStart(3, change % 2);  // a wrong cell, also a change
        advance(100ms);
    }
    EXPECT_EQ(saves.size(), 0);
    EXPECT_TRUE(body().savePending());
    advance(499ms);  // 1499 ms after the first change
    EXPECT_EQ(saves.size(), 0);
    // At exactly 1500 ms the one save lands.
    advance(1ms);
    EXPECT_EQ(saves.size(), 1);
    EXPECT_FALSE(body().savePending());
    EXPECT_EQ(saved()->mistakes, 10);
    // With nothing changed after the save, three more seconds bring no second save.
    advance(3000ms);
    EXPECT_EQ(saves.size(), 1);
}

TEST_F(PaintFixture, AStrokeThatEndsSavesAtOnceWithTheView) {
    // A real press and release on the gesture layer ends a stroke, which saves at once without the
    // delay and stores the view's scale and offset.
    open();
    QSignalSpy saves(store().get(), &ProgressStore::changed);
    // The centre of cell (0, 0) in picture coordinates is mapped to a screen point, so the press
    // lands inside that cell.
    const QPoint cell = body().view().toScreen(QPointF(0.5, 0.5)).toPoint();
    QTest::mousePress(body().gestureLayer(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(body().gestureLayer(), Qt::LeftButton, Qt::NoModifier, cell);
    settleEvents();
    ASSERT_EQ(controller().cellsDone(), 1);
    // The test needs at least one save, not exactly one.
    ASSERT_GE(saves.size(), 1);
    EXPECT_EQ(saved()->cellsDone, 1);
    ASSERT_TRUE(saved()->viewScale.has_value());
    EXPECT_DOUBLE_EQ(*saved()->viewScale, body().view().scale());
    EXPECT_DOUBLE_EQ(*saved()->viewOffsetX, body().view().offset().x());
}

TEST_F(PaintFixture, LeavingTheScreenSavesWhereThePaintingIs) {
    // A pending save is written when the route pops and the screen is destroyed. The 2000 ms
    // afterwards prove that no leftover timer writes again.
    open();
    controller().strokeStart(0, 0);
    ASSERT_TRUE(body().savePending());
    router->pop();
    screen.reset();
    EXPECT_EQ(saved()->cellsDone, 1);
    advance(2000ms);  // the timer went with the screen
    EXPECT_EQ(saved()->cellsDone, 1);
}

struct LifecycleCase {
    const char* name;
    // The state sent to lifecycleChanged in each row.
    Qt::ApplicationState state;
    bool saves;
};

class Lifecycle : public PaintFixture, public ::testing::WithParamInterface<LifecycleCase> {};

// Each non-active state saves and flushes, then stops the play clock. Going back to active resumes
// it, so one more second adds exactly 1000 ms.
TEST_P(Lifecycle, LeavingTheForegroundSavesFlushesAndPausesThePlayTime) {
    open();
    controller().strokeStart(0, 0);
    advance(1000ms);
    body().lifecycleChanged(GetParam().state);
    ASSERT_NE(saved(), nullptr);
    EXPECT_EQ(saved()->cellsDone, 1);
    // Flushed here means the storage's saved revision has caught up with its current revision.
    EXPECT_TRUE(waitUntil([&] { return storage->savedRevision() == storage->revision(); }));  // flushed
    const std::int64_t playTime = controller().elapsedMs();
    advance(1000ms);
    EXPECT_EQ(controller().elapsedMs(), playTime);
    body().lifecycleChanged(Qt::ApplicationActive);
    advance(1000ms);
    EXPECT_EQ(controller().elapsedMs(), playTime + 1000);
}

INSTANTIATE_TEST_SUITE_P(PaintBody, Lifecycle,
                         ::testing::Values(LifecycleCase{"inactive", Qt::ApplicationInactive, true},
                                           LifecycleCase{"hidden", Qt::ApplicationHidden, true},
                                           LifecycleCase{"suspended", Qt::ApplicationSuspended, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- the finish ----

struct FinishCase {
    const char* name;
    // The daily picture's id, set before open(). Only "heart-08", the picture being painted, is
    // expected to earn one bonus star.
    std::optional<std::string> daily;
    std::int64_t bonusStars;
};

class Finish : public PaintFixture, public ::testing::WithParamInterface<FinishCase> {};

// Painting every cell records the finish once: timesFinished 1, the stars and the score shown by
// the effects. The screen stays on the paint route until the timer fires, then replaces itself
// with the complete route. Only one save happens in all.
TEST_P(Finish, RecordsTheFinishOnceThenShowsTheCompleteScreen) {
    dailyId = GetParam().daily;
    open();
    QSignalSpy saves(store().get(), &ProgressStore::changed);
    paintAll();
    settleEvents();
    ASSERT_TRUE(body().completed());
    ASSERT_NE(saved(), nullptr);
    EXPECT_EQ(saved()->timesFinished, 1);
    EXPECT_EQ(saved()->lastStars, controller().stars());
    EXPECT_EQ(store()->state().bonusStars, GetParam().bonusStars);
    EXPECT_EQ(body().effects().shownScore(), controller().score());
    controller().select(1);  // later changes record nothing more
    // 1499 ms after settling, the route is still the painting's. One more millisecond moves it to
    // the complete screen.
    advance(1499ms);
    EXPECT_EQ(router->location(), "/paint/heart-08");
    advance(1ms);
    EXPECT_EQ(router->location(), "/complete/heart-08");
    EXPECT_EQ(router->fullScreenStack().size(), 1u);  // replaced, not pushed
    EXPECT_EQ(saves.size(), 1);
    EXPECT_EQ(saved()->timesFinished, 1);
}

INSTANTIATE_TEST_SUITE_P(PaintBody, Finish,
                         ::testing::Values(FinishCase{"daily", "heart-08", 1},
                                           FinishCase{"anotherDaily", "star-09", 0},
                                           FinishCase{"noDaily", std::nullopt, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Going back 700 ms after the last cell, before the 1500 ms switch, must still record the finish.
// The switch must never fire once the screen is gone, so the route stays /library.
TEST_F(PaintFixture, LeavingRightAfterTheLastCellRecordsTheFinishAndStaysOnTheNewRoute) {
    open();
    paintAll();
    settleEvents();
    advance(700ms);
    body().back();
    EXPECT_EQ(router->location(), "/library");
    screen.reset();
    advance(2000ms);
    EXPECT_EQ(router->location(), "/library");
    ASSERT_NE(saved(), nullptr);
    EXPECT_EQ(saved()->timesFinished, 1);
    EXPECT_EQ(saved()->cellsDone, saved()->cellCount);
}

// ---- back ----

TEST_F(PaintFixture, ThePrintToolOpensThePrintOptionsWithTheFinishedPictureOnlyOnceFinished) {
    // The loop runs twice with a fresh record and screen each time. The "Finished picture" chip
    // appears only when the record has been finished before.
    for (const bool finishedBefore : {false, true}) {
        SCOPED_TRACE(finishedBefore ? "finished before" : "never finished");
        PictureProgress record = recordWith(2);
        if (finishedBefore) record.timesFinished = 1;
        saveRecord(record);
        open();
        body().toolsColumn()->tool(ToolsColumn::print)->click();
        settleEvents();
        auto* options = screen->window()->findChild<PrintOptions*>();
        ASSERT_NE(options, nullptr);
        QStringList chips;
        for (const auto& [mode, chip] : options->chips()) chips << chip->text();
        QStringList expected{"Empty cells", "Numbered cells"};
        if (finishedBefore) expected << "Finished picture";
        EXPECT_EQ(chips, expected);
        // The modal overlay holding the options is deleted before the screen is reset, so the next
        // pass finds only its own panel.
        delete ModalOverlay::of(options);
        screen.reset();
    }
}

TEST_F(PaintFixture, ThePlayTimeWaitsWhileThePrintOptionsCoverThePainting) {
    // The print options pause the play clock. Going to the background and back while the panel is
    // open must not restart it. The clock runs again only after cancelling and letting the sheet
    // finish.
    open();
    controller().strokeStart(0, 0);
    advance(1000ms);
    body().toolsColumn()->tool(ToolsColumn::print)->click();
    settleEvents();
    auto* options = screen->window()->findChild<PrintOptions*>();
    ASSERT_NE(options, nullptr);
    const std::int64_t playTime = controller().elapsedMs();
    advance(5000ms);
    EXPECT_EQ(controller().elapsedMs(), playTime);
    // Away and back while the panel is open: still nobody paints.
    body().lifecycleChanged(Qt::ApplicationInactive);
    body().lifecycleChanged(Qt::ApplicationActive);
    advance(1000ms);
    EXPECT_EQ(controller().elapsedMs(), playTime);

    QTest::mouseClick(options->cancelButton(), Qt::LeftButton);
    // 60 frames of 16 ms give 960 ms for the closing animation.
    for (int frame = 0; frame < 60; ++frame) advance(16ms);  // the sheet slides away
    const std::int64_t closedAt = controller().elapsedMs();
    advance(1000ms);
    EXPECT_EQ(controller().elapsedMs(), closedAt + 1000);
}

// ---- a finished picture opened again ----

class FinishedPicture : public PaintFixture {
protected:
    // Runs before each test in this fixture, saving a record with every cell painted, 5000 ms of
    // play and one finish.
    FinishedPicture() {
        PictureProgress finished = recordWith(8);  // every cell
        finished.elapsedMs = 5000;
        finished.timesFinished = 1;
        saveRecord(finished);
    }
};

// Opening a finished picture starts a new run at 0 ms, writes nothing on the way out, and does not
// offer the picture as resumable.
TEST_F(FinishedPicture, LookingAtItRunsNoClockAndKeepsItsRecord) {
    const Json before = *storage->section(ProgressStore::sectionName);
    open();
    advance(3000ms);
    // 0, not the saved 5000: the clock belongs to the new run and has not started.
    EXPECT_EQ(controller().elapsedMs(), 0);
    body().back();
    screen.reset();
    settleEvents();
    EXPECT_EQ(*storage->section(ProgressStore::sectionName), before);
    EXPECT_FALSE(store()->state().resumableEntry()) << "offered as a painting in progress";
}

// The clock starts with the first painted cell, not with opening or choosing a colour. The saved
// run has 1 cell but keeps the earlier finish count.
TEST_F(FinishedPicture, ItsNewRunStartsWithTheFirstCellPainted) {
    open();
    advance(3000ms);
    // Selects the colour cell 0 wants, so the stroke at (0, 0) below paints it.
    controller().select(controller().target()[0]);
    EXPECT_EQ(controller().elapsedMs(), 0) << "choosing a colour is not painting";
    controller().strokeStart(0, 0);
    advance(1000ms);
    EXPECT_EQ(controller().elapsedMs(), 1000);
    body().saveNow();
    ASSERT_NE(saved(), nullptr);
    EXPECT_EQ(saved()->cellsDone, 1);
    EXPECT_EQ(saved()->timesFinished, 1);
}

TEST_F(PaintFixture, BackWithNothingToPopGoesToTheLibrary) {
    router->goBranch(2);  // the painting shows outside the router's pages: nothing to pop
    open(true, false);
    body().back();
    EXPECT_EQ(router->location(), "/library");
}

// A router created directly on the paint path has nothing under the painting, so back goes to the
// library and leaves the full-screen stack empty.
TEST_F(PaintFixture, BackOnAPaintingOpenedAtStartGoesToTheLibrary) {
    router = std::make_unique<Router>(routes::paintPath("heart-08"));
    open();
    body().back();
    EXPECT_EQ(router->location(), "/library");
    EXPECT_TRUE(router->fullScreenStack().empty());
}

// Escape acts as back: it pops to /daily, saves the stroke, and the last control_use count records
// the back action.
TEST_F(PaintFixture, BackPopsToWhereThePaintingWasOpenedAndSaves) {
    router->go(QStringLiteral("/daily"));
    router->push(routes::paintPath("heart-08"));
    open();
    controller().strokeStart(0, 0);
    QTest::keyClick(&body(), Qt::Key_Escape);
    EXPECT_EQ(router->location(), "/daily");
    EXPECT_EQ(saved()->cellsDone, 1);
    drainCounts();
    EXPECT_EQ(counted("control_use").back(), "progressed/back=1");
}

// ---- keys ----

struct KeysCase {
    const char* name;
    int paletteSize;
    // How many digit keys should select a colour: all of them up to 9, so 4 for four colours and 9
    // for twelve.
    int boundDigits;
};

class DigitKeys : public PaintFixture, public ::testing::WithParamInterface<KeysCase> {};

// Each press is preceded by selecting the last colour, so a key with no colour leaves that
// selection in place. Main-row and keypad digits are both checked.
TEST_P(DigitKeys, SelectOnlyTheColoursThePaletteHas) {
    std::string row;
    for (int colour = 0; colour < GetParam().paletteSize; ++colour)
        row += colour < 10 ? char('0' + colour) : char('a' + colour - 10);
    picture = namedPicture(pictureFromRows({row, row}, GetParam().paletteSize), pictureId);
    open();
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        for (int digit = 9; digit >= 1; --digit) {
            controller().select(GetParam().paletteSize - 1);
            QTest::keyClick(&body(), static_cast<Qt::Key>(Qt::Key_0 + digit), keys);
            // For example, with four colours key 2 selects colour 1, while key 7 leaves colour 3
            // selected.
            const int expected = digit <= GetParam().boundDigits ? digit - 1 : GetParam().paletteSize - 1;
            EXPECT_EQ(controller().selected(), expected)
                << "key " << digit << (keys ? " on the number pad" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PaintBody, DigitKeys,
                         ::testing::Values(KeysCase{"fourColours", 4, 4}, KeysCase{"twelveColours", 12, 9}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// E toggles the eraser and B returns to the brush. Digits held with Shift or Control are ignored,
// an auto-repeated 3 still selects colour 2, and N and S flip the numbers and sparkle settings.
TEST_F(PaintFixture, KeysWorkAloneAndOnRepeat) {
    open();
    QTest::keyClick(&body(), Qt::Key_E);
    EXPECT_EQ(controller().tool(), Tool::eraser);
    QTest::keyClick(&body(), Qt::Key_E);  // the active tool again: back to the brush
    EXPECT_EQ(controller().tool(), Tool::brush);
    QTest::keyClick(&body(), Qt::Key_E);
    QTest::keyClick(&body(), Qt::Key_B);
    EXPECT_EQ(controller().tool(), Tool::brush);

    QTest::keyClick(&body(), Qt::Key_3, Qt::ShiftModifier);
    QTest::keyClick(&body(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(controller().selected(), 0);
    // The final true marks the press as an auto-repeat.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
    QCoreApplication::sendEvent(&body(), &repeated);
    EXPECT_EQ(controller().selected(), 2);

    const bool numbers = container->read(settingsProvider)->state().numbers;
    const bool sparkle = container->read(settingsProvider)->state().sparkle;
    QTest::keyClick(&body(), Qt::Key_N);
    QTest::keyClick(&body(), Qt::Key_S);
    EXPECT_EQ(container->read(settingsProvider)->state().numbers, !numbers);
    EXPECT_EQ(container->read(settingsProvider)->state().sparkle, !sparkle);
}

TEST_F(PaintFixture, FFindsTheNextCellAndZeroFitsTheView) {
    // A 60×60 picture of colour 0 with one colour-1 cell at row 30, column 35, so the finder's
    // cell index is 30 × 60 + 35 = 1835.
    std::vector<std::string> rows(60, std::string(60, '0'));
    rows[30][35] = '1';
    picture = namedPicture(pictureFromRows(rows, 2), pictureId);
    open();
    // The fitted scale must start below 22, so finding the cell has to zoom in.
    ASSERT_LT(body().view().scale(), 22);
    controller().select(1);
    QTest::keyClick(&body(), Qt::Key_F);
    ASSERT_EQ(controller().finderCell(), 30 * 60 + 35);
    EXPECT_TRUE(body().view().isAnimating());
    // 120 frames of 16 ms, 1920 ms, let the finder animation finish before the scale and centre
    // are read.
    for (int frame = 0; frame < 120; ++frame) advance(16ms);
    EXPECT_DOUBLE_EQ(body().view().scale(), 30);  // small cells zoom to 30 pixels
    EXPECT_NEAR(body().view().viewportCentreCell().x(), 35.5, 0.01);
    EXPECT_NEAR(body().view().viewportCentreCell().y(), 30.5, 0.01);
    QTest::keyClick(&body(), Qt::Key_0);
    // No time is advanced after key 0, so fitting the view takes effect at once.
    EXPECT_DOUBLE_EQ(body().view().scale(), body().view().fitScale());
}

// ---- the save banner ----

TEST_F(PaintFixture, TheBannerShowsWhileTheSaveCannotBeWrittenAndRetries) {
    // The failing backend is installed before open(), so the screen's saves go through it.
    auto failing = std::make_shared<ScriptedBackend>();
    failing->failWrites = true;
    storage = std::make_shared<AppStorage>(failing);
    open();
    EXPECT_FALSE(body().saveBanner()->isVisible());
    controller().strokeStart(0, 0);
    body().saveNow();
    // The banner appears once a write fails, and painting goes on unaffected.
    ASSERT_TRUE(waitUntil([&] { return body().saveBanner()->isVisible(); }));
    EXPECT_EQ(body().saveBanner()->message()->text(), "Your painting could not be saved. Please try again.");
    EXPECT_EQ(controller().cellsDone(), 1);  // painting goes on

    failing->failWrites = false;
    const int writes = failing->writesStarted;
    // With writes working again, retry must start at least one new write and hide the banner.
    body().saveBanner()->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !body().saveBanner()->isVisible(); }));
    EXPECT_GT(failing->writesStarted, writes);
}

}  // namespace
}  // namespace tinterra::testing

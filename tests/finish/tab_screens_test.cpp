/*
 * Tests the daily and gallery tabs using the finish fixture. DailyScreenTest rebuilds the
 * container with the daily pick pinned to the first catalogue picture. It then checks the daily
 * card's wording, stars, streak cards, taps, retry, right-to-left placement and fit in a short
 * window. GalleryScreenTest checks the totals, the grid of finished pictures, the empty state, and
 * the sheet opened from a tile, including replay. Tests change saved progress through the fixture
 * and let events settle, so the open screen updates without being reopened.
 */
#include <QTest>

#include "app/text_block.h"
#include "catalogue/daily_picture.h"
#include "controls/big_button.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/load_problem.h"
#include "controls/pill.h"
#include "controls/stars_row.h"
#include "export/picture_export.h"
#include "export/picture_print_button.h"
#include "finish/daily_card.h"
#include "finish/daily_screen.h"
#include "finish/gallery_screen.h"
#include "finish/gallery_sheet.h"
#include "finish/gallery_tile.h"
#include "finish/picture_view.h"
#include "finish/stat_card.h"
#include "finish_fixture.h"
#include "overlays/modal_overlay.h"
#include "screens/scroll_view.h"

namespace tinterra::testing {
namespace {

class DailyScreenTest : public FinishFixture {
protected:
    // The first container only serves to read the catalogue, so makeContainer must have been
    // called before this. The screen is built over the replacement container, whose daily pick is
    // `daily`.
    DailyScreen& open() {
        daily = picture(0);
        container.reset();
        makeContainer({dailyPictureProvider.overrideWithValue(daily)});
        screen = std::make_unique<DailyScreen>(*container, router, frames);
        screen->resize(800, 900);
        screen->show();
        settleEvents();
        return *screen;
    }
    // Builds a new screen over the same container and daily pick.
    DailyScreen& reopen() {
        screen = std::make_unique<DailyScreen>(*container, router, frames);
        screen->resize(800, 900);
        screen->show();
        settleEvents();
        return *screen;
    }

    PictureMeta daily;
    std::unique_ptr<DailyScreen> screen;
};

TEST_F(DailyScreenTest, BeforePaintingTodaysPicture) {
    makeContainer();
    DailyScreen& tab = open();
    DailyCard* card = tab.card();
    ASSERT_NE(card, nullptr);
    // Nothing is painted yet, so the thumbnail is not in colour and no stars show.
    EXPECT_FALSE(card->thumbnail()->colour());
    EXPECT_EQ(card->button()->label(), "Paint today's picture");
    EXPECT_FALSE(card->buttonShowsReplay());
    EXPECT_FALSE(card->stars()->isVisibleTo(card));
    EXPECT_TRUE(tab.ruleLine()->text().startsWith("Finish today's picture"));
    EXPECT_EQ(tab.dateLine()->text(), "Wednesday, 16 December 2026");
    EXPECT_EQ(tab.streakCard()->value(), "0");
    EXPECT_EQ(tab.longestCard()->value(), "0");
    EXPECT_EQ(card->bonusPill()->label(), "+1 bonus");
    // The pill sits at the top end corner.
    EXPECT_GT(card->bonusPill()->x(), card->thumbnail()->width() / 2);
    EXPECT_TRUE(card->details()->text().contains(" · par ")) << card->details()->text().toStdString();
}

TEST_F(DailyScreenTest, AfterFinishingThePictureTheButtonResetsTheRunButTheCardDoesNot) {
    makeContainer();
    open();
    // Recorded as a daily run with two stars. settleEvents lets the open screen pick up the
    // change.
    finish(daily.id, 2, 0, true);
    settleEvents();
    DailyCard* card = screen->card();
    EXPECT_TRUE(card->thumbnail()->colour());
    EXPECT_EQ(card->button()->label(), "Paint it again");
    EXPECT_TRUE(card->buttonShowsReplay());
    EXPECT_TRUE(card->stars()->isVisibleTo(card));
    EXPECT_EQ(card->stars()->count(), 2);
    EXPECT_EQ(screen->ruleLine()->text(), "Done for today. Come back tomorrow to keep the streak going.");
    EXPECT_EQ(screen->streakCard()->value(), "1");

    // A tap on the card opens the picture as it is.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 30));
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(daily.id)));
    // Opening the picture as it is keeps all 4 cells painted.
    EXPECT_EQ(stored(daily.id)->cellsDone, 4);
    // Returns to the daily route so the button's navigation can be seen.
    router.go(routes::daily);

    QTest::mouseClick(card->button(), Qt::LeftButton);
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(daily.id)));
    // The button starts a fresh run with no cells painted, while the earlier finish still counts.
    EXPECT_EQ(stored(daily.id)->cellsDone, 0);
    EXPECT_EQ(stored(daily.id)->timesFinished, 1);
}

TEST_F(DailyScreenTest, AWrongTapMeansContinuePaintingWithoutReset) {
    makeContainer();
    open();
    // No cells are painted but there is one mistake, so the run counts as started.
    PictureProgress record = recordOf(4, 0);
    record.mistakes = 1;
    store()->save(daily.id, record);
    settleEvents();
    EXPECT_EQ(screen->card()->button()->label(), "Continue painting");
    QTest::mouseClick(screen->card()->button(), Qt::LeftButton);
    EXPECT_EQ(stored(daily.id)->mistakes, 1);
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(daily.id)));
}

TEST_F(DailyScreenTest, AFailedDailyPictureOffersARetry) {
    int computations = 0;
    // Counts each computation so the retry can be seen to start another. The unreachable co_return
    // makes the lambda a coroutine.
    makeContainer({dailyPictureProvider.overrideWith([&](Ref&) -> QCoro::Task<PictureMeta> {
        ++computations;
        throw StateError("No pictures available");
        PictureMeta none;
        co_return none;
    })});
    screen = std::make_unique<DailyScreen>(*container, router, frames);
    screen->resize(800, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->loadProblem() && screen->loadProblem()->isVisible(); }));
    // No card is built while the daily pick has failed.
    EXPECT_EQ(screen->card(), nullptr);
    const int before = computations;
    QTest::mouseClick(screen->loadProblem()->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return computations > before; }));
}

TEST_F(DailyScreenTest, TheBonusPillMovesToTheLeftInRightToLeftLanguages) {
    makeContainer();
    DailyScreen& tab = open();
    tab.setLayoutDirection(Qt::RightToLeft);
    // Presenting the card again lays it out under the new direction.
    tab.card()->present(
        daily, {}, 0, [] {}, [] {});
    EXPECT_LT(tab.card()->bonusPill()->x(), tab.card()->thumbnail()->width() / 2);
}

// The picture gives way in a short window so that the button is in view without scrolling, and
// grows back when the window does.
TEST_F(DailyScreenTest, TheButtonIsInViewWithoutScrolling) {
    makeContainer();
    DailyScreen& tab = open();
    DailyCard* card = tab.card();
    struct Case {
        int height;
        bool givesWay;
    };
    // Shrinking to 560 and then 500 makes the thumbnail give way. Going back to 900 checks that it
    // grows back to its widest.
    for (const Case& c : {Case{900, false}, Case{560, true}, Case{500, true}, Case{900, false}}) {
        SCOPED_TRACE(c.height);
        tab.resize(800, c.height);
        settleEvents();
        // The button's rectangle in the list's coordinates must lie wholly within the list's
        // visible rect.
        const QRect button(card->button()->mapTo(tab.list(), QPoint(0, 0)), card->button()->size());
        EXPECT_TRUE(tab.list()->rect().contains(button)) << button.top() << ".." << button.bottom();
        EXPECT_EQ(card->thumbnailSide() < card->widestThumbnailSide(), c.givesWay);
        // The thumbnail never shrinks below dailyThumbLeast.
        EXPECT_GE(card->thumbnailSide(), theme::finish::dailyThumbLeast);
    }
}

class GalleryScreenTest : public FinishFixture {
protected:
    GalleryScreen& open() {
        screen = std::make_unique<GalleryScreen>(*container, router, frames);
        screen->resize(1280, 720);
        screen->show();
        settleEvents();
        return *screen;
    }
    std::unique_ptr<GalleryScreen> screen;
};

TEST_F(GalleryScreenTest, ANewPlayerSeesZerosAndTheWayToTheLibrary) {
    makeContainer();
    // Waits for the catalogue so the screen opens with it loaded.
    catalogue();
    GalleryScreen& gallery = open();
    EXPECT_EQ(gallery.finishedTotal()->value(), "0");
    EXPECT_EQ(gallery.starsTotal()->value(), "0");
    EXPECT_EQ(gallery.streakTotal()->value(), "0");
    EXPECT_TRUE(gallery.emptyState()->isVisible());
    // The empty state fills at least 55% of the 720-pixel window, which is 396 pixels.
    EXPECT_GE(gallery.emptyState()->height(), 720 * 55 / 100);
    // Goes to the gallery route first so the move to the library can be seen.
    router.go(routes::gallery);
    QTest::mouseClick(gallery.openLibraryButton(), Qt::LeftButton);
    EXPECT_EQ(router.location(), routes::library);
}

TEST_F(GalleryScreenTest, FinishedPicturesAppearWithBestStarsAndTimeAndDroppedOnesOnlyCount) {
    makeContainer();
    const PictureMeta first = picture(0);
    const PictureMeta second = picture(1);
    GalleryScreen& gallery = open();
    // `second` is finished before `first`, and the tiles follow that order rather than catalogue
    // order. The unlisted id gets no tile but still counts toward the totals.
    finish(second.id, 2, 0, false, 65000);
    finish(first.id, 3, 0, false, 5000);
    finish("no-longer-listed", 1);
    settleEvents();
    ASSERT_EQ(gallery.tiles().size(), 2u);
    EXPECT_EQ(gallery.tiles()[0]->meta().id, second.id);
    EXPECT_EQ(plain(gallery.tiles()[0]->timeText()), "01:05");
    EXPECT_EQ(gallery.tiles()[0]->stars()->count(), 2);
    EXPECT_TRUE(gallery.tiles()[1]->thumbnail()->colour());
    // 3 finishes and 2 + 3 + 1 = 6 stars.
    EXPECT_EQ(gallery.finishedTotal()->value(), "3");
    EXPECT_EQ(gallery.starsTotal()->value(), "6");
    EXPECT_FALSE(gallery.emptyState()->isVisible());
    // Tiles are at most 260 wide, 0.78 as wide as high.
    const QRect tile = gallery.tiles()[0]->geometry();
    EXPECT_LE(tile.width(), 260);
    // Height is width / 0.78, to within a pixel.
    EXPECT_NEAR(tile.width() / 0.78, tile.height(), 1);
}

TEST_F(GalleryScreenTest, WhileTheCatalogueIsMissingTheGridIsEmptyButTheTotalsCount) {
    makeContainer({catalogueProvider.overrideWith([](Ref&) -> QCoro::Task<CataloguePtr> {
        throw HttpError(503);
        CataloguePtr none;
        co_return none;
    })});
    // Recorded before the screen opens. The totals come from the store, not the catalogue.
    finish("somewhere", 3);
    GalleryScreen& gallery = open();
    settleEvents();
    EXPECT_TRUE(gallery.emptyState()->isVisible());
    EXPECT_EQ(gallery.finishedTotal()->value(), "1");
    EXPECT_EQ(gallery.starsTotal()->value(), "3");
}

TEST_F(GalleryScreenTest, TheSheetFollowsTheRecordAndReplayStartsAFreshRun) {
    makeContainer();
    const PictureMeta meta = picture(0);
    finish(meta.id, 1, 0, false, 90000, 300);
    GalleryScreen& gallery = open();
    ASSERT_EQ(gallery.tiles().size(), 1u);
    QTest::mouseClick(gallery.tiles()[0], Qt::LeftButton);
    // The sheet is looked for from the window, not only under the gallery.
    GallerySheet* sheet = gallery.window()->findChild<GallerySheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_LE(ModalOverlay::of(sheet)->panel()->width(), 600);
    // 90000 ms shows as 01:30.
    EXPECT_EQ(plain(sheet->bestResult()->text()), "Best 01:30 · best score 300 · finished 1×");
    ASSERT_TRUE(waitUntil([&] { return sheet->view() != nullptr; }));
    EXPECT_EQ(sheet->view()->reveal(), 1);
    // Share beside "Replay", save and print below: each works once the picture is there.
    for (BigButton* keep :
         std::initializer_list<BigButton*>{sheet->shareAction(), sheet->saveAction(), sheet->printAction()})
        EXPECT_TRUE(keep->isVisible() && keep->hasAction());

    // A faster run with a higher score and more stars, which the open sheet picks up without being
    // reopened.
    finish(meta.id, 3, 0, false, 80000, 500);
    settleEvents();
    EXPECT_EQ(sheet->stars()->count(), 3);
    EXPECT_EQ(plain(sheet->bestResult()->text()), "Best 01:20 · best score 500 · finished 2×");

    router.go(routes::gallery);
    // Replay starts closing the sheet and opens the picture with no cells painted, while the best
    // stars and the finish count are kept.
    QTest::mouseClick(sheet->replayButton(), Qt::LeftButton);
    EXPECT_TRUE(ModalOverlay::of(sheet)->isDismissing());
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(meta.id)));
    EXPECT_EQ(stored(meta.id)->cellsDone, 0);
    EXPECT_EQ(stored(meta.id)->bestStars, 3);
    EXPECT_EQ(stored(meta.id)->timesFinished, 2);
}

TEST(GallerySheetTest, PictureAreaHeight) {
    // pictureHeight depends only on the height it is given: for example, 720 gives 288, which is
    // 0.4 of it.
    EXPECT_EQ(GallerySheet::pictureHeight(200), 120);
    EXPECT_EQ(GallerySheet::pictureHeight(720), 288);
    EXPECT_EQ(GallerySheet::pictureHeight(1200), 400);
}

}  // namespace
}  // namespace tinterra::testing

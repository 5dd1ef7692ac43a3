/*
 * Drives the screen shown after a picture is finished with a manual frame clock, checking its
 * timeline: the picture's reveal, the confetti, each star's buzz and scale, and the later
 * appearance of the rest. The timeline runs from 0 to 1 over 3200 ms, so a 16 ms frame moves it by
 * 0.005 and 900 ms reaches about 0.28, as the step comments show. The pure timeline and box-height
 * functions in `complete` are checked without a screen. Other tests cover the run's stat cards,
 * the daily note, Escape and Back, fitting every action in view, and how Next chooses a picture.
 */
#include "finish/complete_screen.h"

#include <QTest>

#include "app/text_block.h"
#include "app/theme.h"
#include "canvas/effects_controller.h"
#include "catalogue/daily_picture.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "export/picture_export.h"
#include "export/picture_print_button.h"
#include "finish/appear_box.h"
#include "finish/complete_timeline.h"
#include "finish/flying_stars.h"
#include "finish/picture_box.h"
#include "finish/picture_view.h"
#include "finish/stat_card.h"
#include "finish_fixture.h"
#include "overlays/text_button.h"

namespace tinterra::testing {
namespace {

using std::chrono::milliseconds;

class CompleteScreenTest : public FinishFixture {
protected:
    // Builds the screen over the current `container`, so tests reset `screen` before rebuilding
    // `container`. The first callback logs the timeline value at each star buzz. The second stands
    // in for the picker of the next picture: it keeps how many pictures were offered and returns
    // index 0, which picks the first of them.
    CompleteScreen& open(const std::string& id, int height = 720) {
        screen = std::make_unique<CompleteScreen>(
            *container, router, frames, QString::fromStdString(id),
            [this] { buzzTimes.push_back(timeline()); },
            [this](std::size_t count) {
                offered = count;
                return std::size_t{0};
            });
        screen->resize(1280, height);
        screen->show();
        settleEvents();
        return *screen;
    }
    double timeline() const { return screen->timeline(); }
    // Runs the timeline to its end in frames of 16 ms.
    void runTimeline() {
        // 3200 / 16 + 2 = 202 frames, or 3232 ms, a little past the 3200 ms timeline, so the last
        // frame lands on the end.
        for (int i = 0; i < 3200 / 16 + 2; ++i) step(milliseconds(16));
    }

    std::unique_ptr<CompleteScreen> screen;
    // Timeline values, one for each star buzz, in buzz order.
    std::vector<double> buzzTimes;
    // Count passed to the picker at its last call; it stays 0 until Next is used.
    std::size_t offered = 0;
};

TEST_F(CompleteScreenTest, EachEarnedStarTicksOnceAsItStartsToFly) {
    // Star k starts to fly at 0.42 + 0.12·k of the timeline, and a run with n stars buzzes at the
    // first n of these thresholds only.
    struct Case {
        int stars;
        std::vector<double> thresholds;
    };
    for (const Case& c : {Case{1, {0.42}}, Case{2, {0.42, 0.54}}, Case{3, {0.42, 0.54, 0.66}}}) {
        // A fresh in-memory save for each case keeps earlier finishes out. It must be set before
        // makeContainer, which injects `storage`.
        storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
        makeContainer();
        const std::string id = picture(0).id;
        finish(id, c.stars);
        open(id);
        // Drops any buzz logged while opening, so only the timeline run is counted.
        buzzTimes.clear();
        runTimeline();
        ASSERT_EQ(buzzTimes.size(), c.thresholds.size()) << c.stars << " stars";
        for (std::size_t i = 0; i < buzzTimes.size(); ++i) {
            EXPECT_GE(buzzTimes[i], c.thresholds[i]);
            // One 16 ms frame moves the timeline by 0.005, so the first frame at or past a
            // threshold stays below threshold + 0.01.
            EXPECT_LT(buzzTimes[i], c.thresholds[i] + 0.01);  // within a frame
        }
        EXPECT_EQ(screen->starsBuzzed(), c.stars);
        EXPECT_DOUBLE_EQ(screen->timeline(), 1);
        // Destroyed before the next case rebuilds the container it was built over.
        screen.reset();
    }
}

TEST_F(CompleteScreenTest, ConfettiFallsOnceAfterThePictureIsRevealedHalfway) {
    makeContainer();
    const std::string id = picture(0).id;
    finish(id, 2);
    CompleteScreen& complete = open(id);
    // 900 ms is 0.28125 of the 3200 ms timeline and 1000 ms is 0.3125, so the confetti must fire
    // between these two steps and not before.
    step(milliseconds(900));  // t = 0.28
    EXPECT_FALSE(complete.confettiFired());
    EXPECT_TRUE(complete.effects().particles().empty());
    step(milliseconds(100));  // t = 0.31
    EXPECT_TRUE(complete.confettiFired());
    const std::size_t flying = complete.effects().particles().size();
    // The burst adds at least theme::finish::burstParticles particles at once.
    EXPECT_GE(flying, static_cast<std::size_t>(theme::finish::burstParticles));
    runTimeline();
    // The timeline stops at its end.
    EXPECT_FALSE(frames.hasRunningTickers() && complete.timeline() < 1);
}

TEST_F(CompleteScreenTest, TheTimelineDrivesRevealStarsAndAppearance) {
    makeContainer();
    const std::string id = picture(0).id;
    finish(id, 3);
    CompleteScreen& complete = open(id);
    // The picture view exists only once the picture has loaded, so the test waits for it before
    // stepping the clock.
    ASSERT_TRUE(waitUntil([&] { return complete.pictureBox()->view() != nullptr; }));
    step(milliseconds(256));  // t = 0.08: the reveal starts
    EXPECT_DOUBLE_EQ(complete.pictureBox()->view()->reveal(), 0);
    // 256 + 448 = 704 ms, which is 0.22 of the timeline.
    step(milliseconds(448));  // t = 0.22: halfway
    EXPECT_NEAR(complete.pictureBox()->view()->reveal(), 0.5, 0.01);
    // 1704 ms is 0.5325: the reveal is complete, and the first star (from 0.42) has started but
    // the second (from 0.54) has not.
    step(milliseconds(1000));  // t = 0.5325
    EXPECT_DOUBLE_EQ(complete.pictureBox()->view()->reveal(), 1);
    EXPECT_GT(complete.stars()->starScaleOf(0), 0);
    EXPECT_EQ(complete.stars()->starScaleOf(1), 0);
    // The run was not recorded as daily.
    EXPECT_EQ(complete.dailyNote()->isVisible(), false);
    runTimeline();
    // By the end the third star, started at 0.66, has settled at full scale.
    EXPECT_NEAR(complete.stars()->starScaleOf(2), 1, 0.01);
}

// starIndexAt counts the stars started by a time, going up by one at 0.42, 0.54 and 0.66. appearAt
// is 0 before its start (0.62 here) and gives the same 0.983 at 0.76 and at 1. starScale is a
// spring over its own progress: it rises past 1.05 and settles at 1.
TEST(CompleteTimelineTest, ScheduleAndShapes) {
    EXPECT_EQ(complete::starIndexAt(0.41), 0);
    EXPECT_EQ(complete::starIndexAt(0.42), 1);
    EXPECT_EQ(complete::starIndexAt(0.66), 3);
    EXPECT_EQ(complete::appearAt(0.5, 0.62), 0);
    EXPECT_NEAR(complete::appearAt(0.76, 0.62), 0.983, 0.001);
    EXPECT_NEAR(complete::appearAt(1, 0.62), 0.983, 0.001);
    EXPECT_DOUBLE_EQ(complete::starTurn(0), -0.8);
    EXPECT_DOUBLE_EQ(complete::starTurn(2), 0);
    // The spring overshoots before it settles.
    double peak = 0;
    for (double a = 0; a < 1; a += 0.01) peak = std::max(peak, complete::starScale(a));
    EXPECT_GT(peak, 1.05);
    EXPECT_NEAR(complete::starScale(3), 1, 0.001);
}

TEST(CompleteTimelineTest, PictureBoxHeights) {
    struct Case {
        int screen, box;
    };
    // The box height depends only on the screen height, and not in proportion: 800 gives 288,
    // while 1200 gives 420 and not 432.
    for (const Case& c : {Case{440, 160}, Case{1200, 420}, Case{800, 288}})
        EXPECT_EQ(complete::pictureBoxHeight(c.screen), c.box) << c.screen;
}

TEST_F(CompleteScreenTest, ShowsThisRunAndWarnsInCoralAboveThreeMistakes) {
    struct Case {
        std::int64_t mistakes;
        QColor colour;
    };
    // Four mistakes turn the value coral, while three or none keep it teal.
    for (const Case& c :
         {Case{4, theme::colours::coral}, Case{3, theme::colours::teal}, Case{0, theme::colours::teal}}) {
        storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
        makeContainer();
        const PictureMeta meta = picture(1);
        // Picture 1, 2 stars, not daily, 75000 ms (shown as 01:15) and score 1234 (shown with a
        // group separator as 1,234).
        finish(meta.id, 2, c.mistakes, false, 75000, 1234);
        CompleteScreen& complete = open(meta.id);
        EXPECT_EQ(complete.mistakesCard()->value(), QString::number(c.mistakes));
        EXPECT_EQ(complete.mistakesCard()->valueColour(), c.colour) << c.mistakes;
        EXPECT_EQ(plain(complete.timeCard()->value()), "01:15");
        EXPECT_EQ(complete.scoreCard()->value(), "1,234");
        EXPECT_EQ(complete.stars()->stars(), 2);
        // Save, share and print get their action only once the picture is ready, so the test waits
        // for each one.
        for (BigButton* keep : std::initializer_list<BigButton*>{
                 complete.saveAction(), complete.shareAction(), complete.printAction()})
            EXPECT_TRUE(waitUntil([&] { return keep->hasAction(); }))
                << "save, share and print take the picture";
        // The one finish recorded today is counted in the subtitle.
        EXPECT_TRUE(plain(complete.subtitle()->text()).startsWith("1 painted today · "))
            << complete.subtitle()->text().toStdString();
        screen.reset();
    }
}

TEST_F(CompleteScreenTest, TheDailyNoteShowsOnlyForTodaysDailyPicture) {
    // In each case the daily pick is either the finished picture or another one, and the run is
    // recorded as daily to match.
    for (bool daily : {true, false}) {
        // This first container only serves to read the catalogue's pictures. It is then replaced
        // by one whose daily pick is overridden.
        makeContainer();
        const PictureMeta meta = picture(2);
        const PictureMeta other = picture(3);
        screen.reset();
        container.reset();
        makeContainer({dailyPictureProvider.overrideWithValue(daily ? meta : other)});
        finish(meta.id, 3, 0, daily);
        CompleteScreen& complete = open(meta.id);
        EXPECT_EQ(complete.dailyNote()->isVisibleTo(&complete), daily);
        screen.reset();
    }
}

TEST_F(CompleteScreenTest, EscapeGoesBackToTheLibraryFromTheScreenOrAButton) {
    makeContainer();
    const std::string id = catalogue()->activePictures().front().id;
    for (const bool fromAButton : {false, true}) {
        // Each case first puts the router on this screen's route, so the move to the library
        // starts from it.
        router.go(routes::completePath(QString::fromStdString(id)));
        CompleteScreen& complete = open(id);
        // Escape must work when sent to the screen itself and when sent to one of its child
        // buttons.
        QWidget* target = fromAButton ? static_cast<QWidget*>(complete.nextButton()) : &complete;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(router.location(), routes::library) << (fromAButton ? "from a button" : "from the screen");
    }
}

// Every action is in view without scrolling in the default window and in a wide short one, also
// with the daily note; the picture gives way for them, never below its least height.
TEST_F(CompleteScreenTest, EveryActionIsInViewWithoutScrolling) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool daily;
    };
    for (const Case& c : {Case{"1280 x 720", 1280, 720, false}, Case{"1280 x 720, daily", 1280, 720, true},
                          Case{"800 x 680", 800, 680, true}, Case{"1280 x 1000", 1280, 1000, true}}) {
        SCOPED_TRACE(c.name);
        // The screen goes before the container it was built over. The first container only serves
        // to read the pictures.
        screen.reset();
        container.reset();
        makeContainer();
        const PictureMeta meta = picture(2);
        const PictureMeta other = picture(3);
        container.reset();
        makeContainer({dailyPictureProvider.overrideWithValue(c.daily ? meta : other)});
        finish(meta.id, 3, 0, c.daily);
        CompleteScreen& complete = open(meta.id, c.height);
        // open made the screen 1280 wide, so this sets the case's width.
        complete.resize(c.width, c.height);
        // Running the timeline to its end makes every late element appear before any position is
        // measured.
        runTimeline();
        settleEvents();
        ASSERT_EQ(complete.dailyNote()->isVisibleTo(&complete), c.daily);
        const QRect screenBox = complete.rect();
        for (QWidget* action : std::initializer_list<QWidget*>{complete.saveAction(), complete.shareAction(),
                                                               complete.printAction(), complete.nextButton(),
                                                               complete.backButton()}) {
            // The action's rectangle in screen coordinates must lie wholly inside the screen's
            // rect.
            const QRect box(action->mapTo(&complete, QPoint(0, 0)), action->size());
            EXPECT_TRUE(screenBox.contains(box))
                << action->metaObject()->className() << " at " << box.top() << ".." << box.bottom();
        }
        // The picture box may shrink to make room, but it stays between theme::finish::boxMin and
        // the height pictureBoxHeight gives for this screen height.
        const int boxHeight = complete.pictureBox()->height();
        EXPECT_GE(boxHeight, theme::finish::boxMin);
        EXPECT_LE(boxHeight, complete::pictureBoxHeight(c.height));
        if (c.height == 1000) {
            EXPECT_EQ(boxHeight, complete::pictureBoxHeight(1000)) << "room enough: no giving way";
        }
    }
}

TEST_F(CompleteScreenTest, NextPictureReplaysAFinishedPickOnlyWhenEverythingIsFinished) {
    makeContainer();
    const std::vector<PictureMeta> all = catalogue()->activePictures();
    // Everything finished but the last picture, which is in progress.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) finish(all[i].id, 1);
    // The last picture has 2 of its 4 cells painted: it is started but not finished, so it is the
    // only one offered.
    store()->save(all.back().id, recordOf(4, 2));
    router.go(routes::completePath(QString::fromStdString(all.front().id)));
    CompleteScreen& complete = open(all.front().id);
    ASSERT_TRUE(complete.nextButton()->hasAction());
    QTest::mouseClick(complete.nextButton(), Qt::LeftButton);
    EXPECT_EQ(offered, 1u);
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(all.back().id)));
    // Resuming keeps the 2 painted cells.
    EXPECT_EQ(stored(all.back().id)->cellsDone, 2);  // resumed, not reset
    EXPECT_EQ(router.fullScreenStack().size(), 1u);  // replaced, not pushed

    // Once it is finished too, the pick (the first picture) starts over as a replay.
    finish(all.back().id, 2);
    // The first picture gets a part-painted record too, so the replay's reset to 0 cells can be
    // seen.
    store()->save(all.front().id, recordOf(4, 3));
    complete.next();
    // With every picture finished, all of them are offered, and the picker's 0 picks the first.
    EXPECT_EQ(offered, all.size());
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(all.front().id)));
    EXPECT_EQ(stored(all.front().id)->cellsDone, 0);
    // The restart keeps the count from the earlier finish.
    EXPECT_EQ(stored(all.front().id)->timesFinished, 1);
}

TEST_F(CompleteScreenTest, WithoutACatalogueNextIsDisabledAndBackGoesToTheLibrary) {
    // The provider throws at once. The unreachable co_return is what makes the lambda a coroutine
    // returning a QCoro::Task.
    makeContainer({catalogueProvider.overrideWith([](Ref&) -> QCoro::Task<CataloguePtr> {
        throw HttpError(503);
        CataloguePtr none;
        co_return none;
    })});
    router.go(routes::completePath("nowhere"));
    CompleteScreen& complete = open("nowhere");
    ASSERT_TRUE(waitUntil([&] { return complete.loadProblem() && complete.loadProblem()->isVisible(); }));
    EXPECT_FALSE(complete.nextButton()->hasAction());
    // With no stored run, the stars read 0 and the time reads 00:00.
    EXPECT_EQ(complete.stars()->stars(), 0);
    EXPECT_EQ(plain(complete.timeCard()->value()), "00:00");
    QTest::mouseClick(complete.backButton(), Qt::LeftButton);
    EXPECT_EQ(router.location(), routes::library);
}

}  // namespace
}  // namespace tinterra::testing

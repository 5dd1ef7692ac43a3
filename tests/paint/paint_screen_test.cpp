/*
 * Checks the paint screen while its loads run and fail: each failing combination shows one load
 * problem whose retry loads both picture and sprites again, the problem's back button returns to
 * the Library, the spinner shows while a load is held, and a visit's opening, start and leave are
 * each counted once.
 */
#include "app/progress_spinner.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/pill.h"
#include "paint_fixture.h"

namespace tinterra::testing {
namespace {

// `name` becomes the suffix of the instantiated test's name.
struct LoadFailureCase {
    const char* name;
    Load picture;
    Load sprites;
};

class LoadFailure : public PaintFixture, public ::testing::WithParamInterface<LoadFailureCase> {};

// Either load failing alone shows the same problem; "Retry" loads both again.
TEST_P(LoadFailure, ShowsTheProblemCountsItOnceAndRetriesBothLoads) {
    pictureOutcome = GetParam().picture;
    spritesOutcome = GetParam().sprites;
    // Opened without waiting for the body, which never comes while a load fails.
    PaintScreen& paint = open(false);
    ASSERT_TRUE(waitUntil([&] { return paint.loadProblem() && paint.loadProblem()->isVisible(); }));
    EXPECT_EQ(paint.body(), nullptr);
    // Taken once the problem shows, so the checks after the retry see only the loads it caused:
    // one of each, even when only one had failed.
    const int picturesBefore = pictureLoads;
    const int spritesBefore = spritesLoads;
    // Later rebuilds of the same failure count nothing more.
    container->notifyChanged(catalogueProvider);
    settleEvents();

    // The load lambdas read these fields at every load, so the retry succeeds.
    pictureOutcome = Load::value;
    spritesOutcome = Load::value;
    paint.loadProblem()->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return paint.body() != nullptr; }));
    EXPECT_EQ(pictureLoads, picturesBefore + 1);
    EXPECT_EQ(spritesLoads, spritesBefore + 1);
    EXPECT_TRUE(paint.body()->isVisible());
    drainCounts();
    // One failure counts once, though the catalogue change rebuilt the screen in between.
    EXPECT_EQ(counted("load_error"), std::vector<std::string>{"opened/none=1"});
    EXPECT_EQ(counted("retry"), std::vector<std::string>{"opened/none=1"});
    EXPECT_EQ(counted("activity_start"), std::vector<std::string>{"started/none=1"});
}

INSTANTIATE_TEST_SUITE_P(PaintScreen, LoadFailure,
                         ::testing::Values(LoadFailureCase{"picture", Load::fail, Load::value},
                                           LoadFailureCase{"sprites", Load::value, Load::fail},
                                           LoadFailureCase{"both", Load::fail, Load::fail}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PaintFixture, TheProblemsBackGoesToTheLibrary) {
    spritesOutcome = Load::fail;
    PaintScreen& paint = open(false);
    ASSERT_TRUE(waitUntil([&] { return paint.loadProblem() != nullptr; }));
    ASSERT_NE(paint.loadProblem()->backButton(), nullptr);
    paint.loadProblem()->backButton()->click();
    // Back undoes the push `open` made from "/library", leaving no full-screen page.
    EXPECT_EQ(router->location(), "/library");
    EXPECT_TRUE(router->fullScreenStack().empty());
}

TEST_F(PaintFixture, ShowsTheSpinnerWhileLoading) {
    pictureOutcome = Load::hold;
    PaintScreen& paint = open(false);
    settleEvents();
    ASSERT_NE(paint.spinner(), nullptr);
    EXPECT_TRUE(paint.spinner()->isVisible());
    EXPECT_EQ(paint.body(), nullptr);
    QTest::keyClick(&paint, Qt::Key_Escape);  // no keys while loading
    // Escape did not navigate: the router is still on the paint page.
    EXPECT_EQ(router->location(), "/paint/heart-08");
    // Ends the held picture load; the spinner is then removed, not merely hidden.
    releaseLoads.complete();
    ASSERT_TRUE(waitUntil([&] { return paint.body() != nullptr; }));
    EXPECT_EQ(paint.spinner(), nullptr);
}

// One visit: opened once, started once, left once when the screen goes.
TEST_F(PaintFixture, CountsTheVisitOnce) {
    open();
    container->notifyChanged(catalogueProvider);
    container->notifyChanged(spritesProvider);
    settleEvents();
    // Destroying the screen is what counts the leave, tagged with the stage reached, "started".
    screen.reset();
    drainCounts();
    EXPECT_EQ(counted("activity_open"), std::vector<std::string>{"opened/none=1"});
    EXPECT_EQ(counted("activity_start"), std::vector<std::string>{"started/none=1"});
    EXPECT_EQ(counted("activity_leave"), std::vector<std::string>{"started/none=1"});
    for (const auto& row : drained)
        if (row["measure"] == "activity_open") {
            EXPECT_EQ(row["activity"], "picture-heart-08");
        }
}

TEST_F(PaintFixture, CountsTheOpeningAlsoWhenTheCatalogueFailed) {
    catalogueFails = true;
    open();
    drainCounts();
    EXPECT_EQ(counted("activity_open"), std::vector<std::string>{"opened/none=1"});
    for (const auto& row : drained)
        if (row["measure"] == "activity_open") {
            // Without a catalogue the opening is counted under "paint-other-small" instead of an
            // id built from the picture.
            EXPECT_EQ(row["activity"], "paint-other-small");
        }
}

}  // namespace
}  // namespace tinterra::testing

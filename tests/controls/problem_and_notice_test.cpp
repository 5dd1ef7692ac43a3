/*
 * Checks two error-state controls built on the shared controls fixture. LoadProblem shows a
 * message, a retry button and, only when given a back action, a back button. ArtworkArchiveNotice
 * appears only while the fixture reports an archive failure. Actions are checked by counting calls
 * from captured lambdas, and labels are checked against the English defaults and then against
 * messages swapped in with setMessages. The notice sits in a zero-margin column above a fixed
 * 10-pixel spacer, so its share of the height can be read from the layout's size hint.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "app/filled_button.h"
#include "app/text_block.h"
#include "controls/artwork_archive_notice.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/pill.h"
#include "controls_fixture.h"

namespace tinterra {
namespace {

using testing::ControlsTest;

// ---- LoadProblem ----

using LoadProblemTest = ControlsTest;

TEST_F(LoadProblemTest, RetryRunsItsActionUnderTheDefaultOrGivenLabel) {
    struct Case {
        std::optional<QString> retryLabel;
        QString shown;
    };
    // When no label is given the button falls back to "Try again"; a given label is shown as it
    // stands.
    for (const Case& c :
         {Case{std::nullopt, "Try again"}, Case{QString("Reload pictures"), "Reload pictures"}}) {
        int retries = 0;
        // The arguments are the message, the retry action, the back action and the label. The
        // empty third action means no back action is given.
        LoadProblem problem(
            *container, "The picture could not open.", [&retries] { ++retries; }, {}, c.retryLabel, &host);
        problem.resize(400, 500);
        problem.show();
        ASSERT_NE(problem.retryButton(), nullptr);
        EXPECT_EQ(problem.retryButton()->label(), c.shown);
        // At 400 by 500, the retry button is 200 pixels wide for both labels.
        EXPECT_EQ(problem.retryButton()->width(), 200);
        QTest::mouseClick(problem.retryButton(), Qt::LeftButton);
        EXPECT_EQ(retries, 1);
        EXPECT_EQ(problem.backButton(), nullptr);  // no way back was given
    }
}

TEST_F(LoadProblemTest, OffersTheWayBackOnlyWhenGivenAndFollowsTheLanguage) {
    int backs = 0;
    LoadProblem problem(
        *container, "The daily picture could not open.", [] {}, [&backs] { ++backs; }, {}, &host);
    problem.resize(400, 500);
    problem.show();
    ASSERT_NE(problem.backButton(), nullptr);
    EXPECT_EQ(problem.backButton()->label(), "Back to Library");
    QTest::mouseClick(problem.backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    // There are exactly two text blocks: the given message first, then the fixed line saying
    // paintings are kept on the device.
    const auto texts = problem.findChildren<TextBlock*>();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]->text(), "The daily picture could not open.");
    EXPECT_EQ(texts[1]->text(), "Please try again. Your paintings are kept on this device.");

    // The labels of buttons that already exist change in place when the language changes.
    setMessages(language("fr", {{"common.try_again", QString("Réessayer"), ""},
                                {"common.back_to_library", QString("Retour à la bibliothèque"), ""}}));
    EXPECT_EQ(problem.retryButton()->label(), "Réessayer");
    EXPECT_EQ(problem.backButton()->label(), "Retour à la bibliothèque");
}

// ---- ArtworkArchiveNotice ----

class ArchiveNoticeTest : public ControlsTest {
protected:
    ArchiveNoticeTest() {
        // With zero margins and zero spacing, the column's height is the notice's height plus the
        // 10-pixel spacer, so a height of 10 means the notice takes no space.
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        notice = new ArtworkArchiveNotice(*container);
        layout->addWidget(notice);
        auto* below = new QWidget;
        below->setFixedHeight(10);
        layout->addWidget(below);
        column.resize(400, 300);
        column.show();
    }

    int columnHeight() { return column.layout()->sizeHint().height(); }

    QWidget column{&host};
    ArtworkArchiveNotice* notice;
};

TEST_F(ArchiveNoticeTest, TakesNoSpaceWithoutAFailureAndShowsWhileThereIsOne) {
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(columnHeight(), 10);

    setArchiveFailure(ArtworkArchiveFailure{"owl"});
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GT(columnHeight(), 10 + 40);  // the message and the button with room around them
    // The notice holds a TextBlock with the failure message.
    const auto message = notice->findChild<TextBlock*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Your picture is finished. Its local image could not be saved yet.");
    EXPECT_EQ(notice->retryButton()->text(), "Retry");

    setArchiveFailure(std::nullopt);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(columnHeight(), 10);
}

// The first read runs the reconciliation once, which the fixture counts. The retry click must make
// the next read run it a second time.
TEST_F(ArchiveNoticeTest, RetryRunsTheReconciliationAgain) {
    (void)container->read(completedArtworkReconciliationProvider);
    ASSERT_EQ(reconciliations, 1);
    setArchiveFailure(ArtworkArchiveFailure{"owl"});
    QTest::mouseClick(notice->retryButton(), Qt::LeftButton);
    (void)container->read(completedArtworkReconciliationProvider);
    EXPECT_EQ(reconciliations, 2);
}

}  // namespace
}  // namespace tinterra

/*
 * Tests the modal overlays: bottom sheets, centred dialogs and snack bars. Each test runs on an
 * 800x600 active window with a focused page button. Animations are driven by hand: a ManualClock
 * feeds a manual FrameSource, and runAnimations advances the clock by 1000 ms and then delivers
 * one frame to finish any enter or exit animation. After a dismissal, posted DeferredDelete events
 * are processed so QPointer handles show whether the overlay was deleted. The tests cover
 * geometry, drag-to-dismiss, reduced motion, ways of dismissing, focus trapping and return, and
 * snack bar placement, replacement and size limits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "overlays/modal_dialog.h"
#include "overlays/modal_sheet.h"
#include "overlays/snack_bar.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;

// Content of a given height with two buttons at its top.
QWidget* contentOf(int height) {
    auto* content = new QWidget;
    // The minimum height sets how tall the content asks to be, and the two buttons give focus
    // targets for the focus tests.
    content->setMinimumHeight(height);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QPushButton("first"));
    layout->addWidget(new QPushButton("second"));
    // The stretch keeps the buttons at the top of the content however tall it is.
    layout->addStretch(1);
    return content;
}

// A shown, active window with a button on the page, and frames on a hand-moved clock.
class OverlayFixture : public ::testing::Test {
protected:
    OverlayFixture() {
        window.resize(800, 600);
        pageButton = new QPushButton("page", &window);
        pageButton->move(20, 20);
        window.show();
        // The window must be active so that focus changes and key clicks reach widgets.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the page button so tests can check it comes back there after a
        // dismissal.
        pageButton->setFocus();
    }

    void runAnimations() {
        // The tests take 1000 ms to outlast every overlay animation, so a single frame afterwards
        // shows the end state.
        clock.advanceMs(1000);
        frames.deliverFrame();
    }

    std::vector<QPushButton*> buttonsOf(QWidget* content) const {
        std::vector<QPushButton*> buttons;
        for (QPushButton* b : content->findChildren<QPushButton*>()) buttons.push_back(b);
        return buttons;
    }

    ManualClock clock;
    // Frames arrive only when deliverFrame is called, and they see time only as the ManualClock is
    // advanced.
    FrameSource frames{clock, FrameSource::Driver::manual};
    QWidget window;
    QPushButton* pageButton = nullptr;
};

TEST_F(OverlayFixture, ASheetRisesFromTheBottomAndTakesAtMostItsShareOfTheHeight) {
    struct Case {
        const char* name;
        int contentHeight;
        QSize windowSize;
        double heightShare;
        QRect panel;
    };
    const std::vector<Case> cases{
        {"tall content", 2000, {800, 600}, 1.0, {80, 0, 640, 600}},
        // 12 + 2000 + 22 is more than 80 % of 600: the language sheet stops at 480 and scrolls.
        {"tall content, at most four fifths", 2000, {800, 600}, 0.8, {80, 120, 640, 480}},
        {"short content", 100, {800, 600}, 1.0, {80, 600 - 134, 640, 134}},
        {"a narrow window", 100, {400, 600}, 1.0, {0, 600 - 134, 400, 134}},
    };
    // Panels are 640 wide and centred, so x = (800 - 640) / 2 = 80. A 400 window is narrower than
    // that, so the panel spans 0 to 400. Short content gives 12 + 100 + 22 = 134 high, resting at
    // y = 600 - 134.
    for (const Case& c : cases) {
        window.resize(c.windowSize);
        QPointer<ModalSheet> sheet = showModalSheet(pageButton, frames, contentOf(c.contentHeight), nullptr,
                                                    theme::metrics::sheetMaxWidth, c.heightShare);
        ASSERT_TRUE(sheet) << c.name;
        // The sheet widget covers the whole window as the scrim, and only its panel is sized to
        // the content.
        EXPECT_EQ(sheet->geometry(), window.rect()) << c.name;
        // Before any frame is delivered, the panel sits at or below the bottom edge so it can rise
        // into view.
        EXPECT_GE(sheet->panel()->y(), window.height() - 1) << c.name << ": starts below the window";
        runAnimations();
        EXPECT_EQ(sheet->panel()->geometry(), c.panel) << c.name;
        // The 1000 threshold only separates the 100 and 2000 cases: just the tall content must
        // make the scroll area scrollable.
        EXPECT_EQ(sheet->scrollArea()->verticalScrollBar()->maximum() > 0, c.contentHeight > 1000) << c.name;
        sheet->dismiss();
        runAnimations();
        // Processes deleteLater requests without running an event loop, so the pointer check below
        // sees the deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull()) << c.name << ": gone after animating out";
    }
}

TEST_F(OverlayFixture, ASheetFollowsItsHandleDownAndClosesWhenLetGoFarEnough) {
    QPointer<ModalSheet> sheet = showModalSheet(pageButton, frames, contentOf(100));
    ASSERT_TRUE(sheet);
    runAnimations();
    QWidget* panel = sheet->panel();
    const int resting = panel->y();
    QSignalSpy dismissed(sheet.data(), &ModalOverlay::dismissed);
    // The press point is horizontally centred and 4 pixels down, inside the handle strip at the
    // panel's top.
    const QPoint handle(panel->width() / 2, 4);

    QTest::mousePress(panel, Qt::LeftButton, {}, handle);
    QTest::mouseMove(panel, handle + QPoint(0, 20));
    EXPECT_EQ(panel->y(), resting + 20) << "follows the finger";
    // The release point is mapped through global coordinates and back, which leaves it where the
    // press happened.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromGlobal(panel->mapToGlobal(handle)));
    // The panel here is 134 high, so a quarter is 33.5. A 20 pixel pull falls short and the panel
    // returns, while 60 pixels below passes it and dismisses.
    EXPECT_EQ(dismissed.count(), 0) << "a short pull goes back";
    EXPECT_EQ(panel->y(), resting);

    // The 1000 ms timestamp keeps this press from counting as a double click with the earlier one.
    QTest::mousePress(panel, Qt::LeftButton, {}, handle, 1000);  // not a double click
    QTest::mouseMove(panel, handle + QPoint(0, 60));
    EXPECT_EQ(panel->y(), resting + 60);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, handle);
    EXPECT_EQ(dismissed.count(), 1) << "pulled past a quarter of the sheet";
    runAnimations();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(OverlayFixture, UnderReducedMotionASheetStandsInPlaceAtItsFirstFrame) {
    frames.setReducedMotion(true);
    QPointer<ModalSheet> sheet = showModalSheet(pageButton, frames, contentOf(100));
    ASSERT_TRUE(sheet);
    // With reduced motion, one frame with no time passed already puts the panel at its resting 80,
    // 466, 640, 134, and one frame after dismiss removes it.
    frames.deliverFrame();  // no time passes
    EXPECT_EQ(sheet->panel()->geometry(), QRect(80, 600 - 134, 640, 134));
    sheet->dismiss();
    frames.deliverFrame();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(OverlayFixture, ADialogIsCentredAtMost560WideAndKeepsItsFooterInView) {
    struct Case {
        const char* name;
        QSize windowSize;
        int contentHeight;
        QSize panelSize;
    };
    // A zero panel height means the height is not checked. Width is at most 560 and otherwise the
    // window width less 48, so 400 gives 352. A 300 high window gives 252 for the overflowing
    // content.
    const std::vector<Case> cases{
        {"a wide window", {1280, 720}, 100, {560, 0}},
        {"a narrow window", {400, 720}, 100, {400 - 48, 0}},
        {"a low window", {1280, 300}, 2000, {560, 300 - 48}},
    };
    for (const Case& c : cases) {
        window.resize(c.windowSize);
        auto* footer = new QPushButton("Close");
        QPointer<ModalDialog> dialog =
            showModalDialog(pageButton, frames, contentOf(c.contentHeight), footer);
        runAnimations();
        const QRect panel = dialog->panel()->geometry();
        EXPECT_EQ(panel.width(), c.panelSize.width()) << c.name;
        if (c.panelSize.height() > 0) {
            EXPECT_EQ(panel.height(), c.panelSize.height()) << c.name;
        }
        EXPECT_EQ(panel.center().x(), window.rect().center().x()) << c.name;
        // A one-pixel tolerance allows for rounding when centring vertically.
        EXPECT_NEAR(panel.center().y(), window.rect().center().y(), 1) << c.name;
        // The footer must lie inside the panel even when the content overflows and has to scroll.
        const QRect footerInWindow(footer->mapTo(&window, QPoint(0, 0)), footer->size());
        EXPECT_TRUE(panel.contains(footerInWindow)) << c.name;
        dialog->dismiss();
        runAnimations();
    }
}

TEST_F(OverlayFixture, EscapeAndATapOnTheScrimDismissButATapOnThePanelDoesNot) {
    const std::vector<std::pair<const char*, std::function<void(ModalOverlay*)>>> dismissals{
        {"Escape",
         [](ModalOverlay* o) {
             // Escape goes to whatever widget has focus, which is inside the dialog, so the
             // overlay argument is not needed here.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             (void)o;
         }},
        {"a tap on the scrim",
         [](ModalOverlay* o) {
             // The point 5,5 lies on the scrim, outside the centred panel.
             QTest::mouseClick(o, Qt::LeftButton, {}, {5, 5});
         }},
    };
    for (const auto& [name, dismiss] : dismissals) {
        QPointer<ModalDialog> dialog = showModalDialog(pageButton, frames, contentOf(100));
        runAnimations();
        QSignalSpy dismissed(dialog.data(), &ModalOverlay::dismissed);
        // A tap inside the panel must not dismiss, which is checked before each dismissal path
        // runs.
        QTest::mouseClick(dialog->panel(), Qt::LeftButton, {}, {3, 3});
        EXPECT_EQ(dismissed.count(), 0) << name;
        dismiss(dialog);
        EXPECT_EQ(dismissed.count(), 1) << name;
        EXPECT_TRUE(dialog->isDismissing()) << name;
        // Focus returns to the page button as soon as the dismissal starts, before the exit
        // animation runs.
        EXPECT_EQ(QApplication::focusWidget(), pageButton) << name << ": focus back where it was";
        runAnimations();
    }
}

TEST_F(OverlayFixture, FocusStaysInside) {
    QWidget* content = contentOf(100);
    QPointer<ModalSheet> sheet = showModalSheet(pageButton, frames, content);
    const auto buttons = buttonsOf(content);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "the first control takes the focus";
    QTest::keyClick(buttons[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    QTest::keyClick(buttons[1], Qt::Key_Tab);
    // Tab from the last control wraps to the first inside the sheet instead of moving to the page.
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "Tab wraps instead of reaching the page";
    QTest::keyClick(buttons[0], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    pageButton->setFocus();
    // Focusing the page button while the sheet is open sends focus back into the sheet, to the
    // control that last had it.
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]) << "focus sent to the page comes back";
}

TEST_F(OverlayFixture, ASnackBarShowsAtTheBottomAndGoesAwayByItself) {
    ASSERT_TRUE(showSnackBar(pageButton, frames, "Saved", 50ms));
    auto bars = window.findChildren<SnackBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->text(), "Saved");
    const QRect bar = bars.front()->geometry();
    // The bar's bottom sits 16 pixels above the window's last row, which is height - 1 in Qt.
    EXPECT_EQ(bar.bottom(), window.height() - 1 - 16);
    EXPECT_EQ(bar.center().x(), window.rect().center().x());
    EXPECT_LE(bar.width(), 560);
    // It stays 50 ms, then fades out on the frames.
    ASSERT_TRUE(testing::waitUntil([&] {
        runAnimations();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChildren<SnackBar*>().isEmpty();
    }));
}

TEST_F(OverlayFixture, ASnackBarFromInsideAMarkedPageSitsAtThePagesBottom) {
    // A page over the top 500 pixels, a tab bar below it.
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 800, 500);
    auto* inPage = new QPushButton("in page", page);
    page->show();
    // Once the page is marked, a bar shown from a widget inside it is aligned to the page's
    // bottom, while staying a child of the window.
    markSnackBarArea(page);
    ASSERT_TRUE(showSnackBar(inPage, frames, "above the tabs"));
    SnackBar* bar = window.findChild<SnackBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &window) << "still over everything in the window";
    EXPECT_EQ(bar->geometry().bottom(), 500 - 1 - 16);
    // Shrinking the page to 400 moves the shown bar up with it.
    page->resize(800, 400);
    EXPECT_EQ(bar->geometry().bottom(), 400 - 1 - 16) << "follows the page";
    // A bar shown from outside the marked page uses the window's bottom, 600 - 1 - 16.
    ASSERT_TRUE(showSnackBar(pageButton, frames, "from outside the page"));
    bar = window.findChild<SnackBar*>();
    EXPECT_EQ(bar->geometry().bottom(), 600 - 1 - 16);
}

TEST_F(OverlayFixture, ANewSnackBarReplacesTheShownOneAndStaysAboveADialog) {
    ASSERT_TRUE(showSnackBar(pageButton, frames, "first"));
    ASSERT_TRUE(showSnackBar(pageButton, frames, "second"));
    auto bars = window.findChildren<SnackBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->text(), "second");
    showModalDialog(pageButton, frames, contentOf(100));
    testing::settleEvents();
    // The dialog's overlay covers the window, yet childAt at the bar's centre still finds the bar,
    // so the bar is stacked above it.
    EXPECT_EQ(window.childAt(bars.front()->geometry().center()), bars.front());
}

TEST_F(OverlayFixture, ASnackBarNeedsAWindowWithRoom) {
    // No anchor, a window 120 wide and one 40 high each make showSnackBar return false and leave
    // no bar behind.
    EXPECT_FALSE(showSnackBar(nullptr, frames, "nowhere"));
    window.resize(120, 300);
    EXPECT_FALSE(showSnackBar(pageButton, frames, "too narrow"));
    window.resize(800, 40);
    EXPECT_FALSE(showSnackBar(pageButton, frames, "too low"));
    EXPECT_TRUE(window.findChildren<SnackBar*>().isEmpty());
    window.resize(800, 600);
    EXPECT_TRUE(showSnackBar(pageButton, frames, "fits"));
}

}  // namespace
}  // namespace tinterra

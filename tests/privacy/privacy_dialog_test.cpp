/*
 * Tests the grown-up privacy button and its dialog. A click opens the dialog locked, and only
 * holding its hold button long enough, by pointer, key or touch, unlocks the policy summary, link
 * and address. PrivacyFixture puts the button on UiFixture's window and container. It drives each
 * hold with that fixture's hand-advanced clock, so a hold lasts exactly as long as the advance
 * calls add up to. HoldGate runs a table of hold cases in one window, closing each dialog and
 * waiting for it to go before the next case opens one. The other tests cover closing during a
 * hold, reopening, a build with no policy address, a failing URL opener and a language change.
 */
#include "privacy/privacy_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "analytics/analytics_settings.h"
#include "overlays/modal_overlay.h"
#include "overlays/snack_bar.h"
#include "overlays/text_button.h"
#include "privacy/grown_up_privacy_button.h"
#include "privacy/hold_button.h"
#include "ui_fixture.h"

namespace tinterra {
namespace {

using namespace std::chrono_literals;

class PrivacyFixture : public testing::UiFixture {
public:
    PrivacyFixture() {
        // The window is the Qt parent and owns the button. `frames` runs on real time, so overlay
        // fades take real time, which is why closing is awaited with waitUntil further down.
        button = new GrownUpPrivacyButton(*container, frames, window.get());
        button->move(10, 10);
    }

    // Clicks the button as a user would, then keeps the dialog that the button's openDialog()
    // returns. Because `dialog` is a QPointer, it turns null once that dialog is destroyed.
    PrivacyDialog* openDialog() {
        QTest::mouseClick(button, Qt::LeftButton);
        dialog = button->openDialog();
        return dialog;
    }

    // Dereferences `dialog` without a check, so it may only be called while a dialog is open,
    // after openDialog().
    HoldButton* hold() const { return dialog->holdButton(); }
    // The hold is timed on this manual clock, which the container gets through localClockProvider.
    // Nothing in a hold moves until the test advances the clock, and two steps add up: advancing 1
    // s and then 1 s equals a 2 s hold.
    void advance(std::chrono::milliseconds step) { clock->advance(step); }
    void press(Qt::MouseButton which = Qt::LeftButton) { QTest::mousePress(hold(), which); }
    void release(Qt::MouseButton which = Qt::LeftButton) { QTest::mouseRelease(hold(), which); }
    void keyDown(Qt::Key key) { QTest::keyPress(hold(), key); }
    void keyUp(Qt::Key key) { QTest::keyRelease(hold(), key); }
    // A key held down repeats as a release and a press marked as repeats.
    void keyRepeat(Qt::Key key) {
        // The true argument marks both events as autorepeat. The "Space repeating while held" case
        // expects the hold to survive the pair, while a plain release ends it, as in "Space let go
        // at 1.5 s".
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(hold(), &up);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(hold(), &down);
    }

    // Created in the constructor and owned by the window.
    GrownUpPrivacyButton* button = nullptr;
    // A QPointer, so a dialog destroyed after its fade reads as null instead of dangling; the
    // close checks wait on dialog.isNull().
    QPointer<PrivacyDialog> dialog;
};

// Checks the starting state: the dialog covers the window, only the hold button shows, the action
// reads "Close", and focus sits on the hold button so a key hold works at once.
TEST_F(PrivacyFixture, TheButtonOpensTheDialogLockedWithOnlyTheHoldButton) {
    showWindow();
    EXPECT_EQ(button->text(), "For grown-ups");
    ASSERT_NE(openDialog(), nullptr);
    ModalOverlay* overlay = ModalOverlay::of(dialog);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), window.get());  // over the whole window, not the button
    EXPECT_FALSE(dialog->isUnlocked());
    EXPECT_TRUE(hold()->isVisible());
    EXPECT_EQ(hold()->text(), "Hold for grown-ups");
    EXPECT_FALSE(dialog->policyButton()->isVisible());
    EXPECT_FALSE(dialog->urlLabel()->isVisible());
    EXPECT_EQ(dialog->actionButton()->text(), "Close");
    EXPECT_EQ(QApplication::focusWidget(), hold());
}

// `name` tags every failure message. `act` drives input on an open dialog, and `unlocks` is the
// outcome the run expects.
struct HoldCase {
    const char* name;
    std::function<void(PrivacyFixture&)> act;
    bool unlocks;
};

// Each case lets go of the buttons it pressed: the test library remembers pressed buttons.
class HoldGate : public PrivacyFixture {
protected:
    // For each case, checks all four signs of the state together: isUnlocked, the action text
    // ("Done" or "Close"), the policy button shown, and the hold button hidden.
    void run(const std::vector<HoldCase>& cases) {
        showWindow();
        for (const HoldCase& c : cases) {
            ASSERT_NE(openDialog(), nullptr) << c.name;
            c.act(*this);
            EXPECT_EQ(dialog->isUnlocked(), c.unlocks) << c.name;
            EXPECT_EQ(dialog->actionButton()->text(), c.unlocks ? "Done" : "Close") << c.name;
            EXPECT_EQ(dialog->policyButton()->isVisible(), c.unlocks) << c.name;
            EXPECT_EQ(hold()->isVisible(), !c.unlocks) << c.name;
            // Close it and let it go, so that the next case opens a fresh one.
            QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
            // ASSERT ends the run if a dialog never goes away; otherwise the next case would act
            // on a dialog that is already open.
            ASSERT_TRUE(testing::waitUntil([&] { return dialog.isNull(); })) << c.name;
        }
    }
};

// The cases place the unlock point between 1.5 s and 2 s of holding. The extra 3 s after a release
// shows that no timer keeps counting once the button is let go.
TEST_F(HoldGate, ByPointer) {
    run({
        {"a tap", [](PrivacyFixture& f) { f.press(), f.release(), f.advance(3s); }, false},
        {"a 1.5 s press", [](PrivacyFixture& f) { f.press(), f.advance(1500ms), f.release(), f.advance(3s); },
         false},
        {"a 2 s press", [](PrivacyFixture& f) { f.press(), f.advance(2s), f.release(); }, true},
        {"a second press after letting go at 1.5 s starts from zero",
         [](PrivacyFixture& f) {
             // Two 1.5 s holds make 3 s in all, but they must not add up: the release resets the
             // hold, so the second press counts only its own 1.5 s.
             f.press(), f.advance(1500ms), f.release(), f.press(), f.advance(1500ms), f.release();
         },
         false},
        {"the right button",
         [](PrivacyFixture& f) { f.press(Qt::RightButton), f.advance(3s), f.release(Qt::RightButton); },
         false},
        {"the right button pressed and let go during a hold does not end it",
         [](PrivacyFixture& f) {
             // The left button stays down across the right-button press and release, so the left
             // hold still reaches 1 s + 1 s = 2 s.
             f.press(), f.advance(1s), f.press(Qt::RightButton), f.release(Qt::RightButton), f.advance(1s);
             // By now the dialog has unlocked; the release only lets go of the left button for the
             // test library's sake.
             f.release();
         },
         true},
        {"a second pointer going down during a hold does not restart it",
         [](PrivacyFixture& f) { f.press(), f.advance(1s), f.press(), f.advance(1s), f.release(); }, true},
    });
}

// The unlocking cases never release their key: the unlock comes from time alone while the key is
// down.
TEST_F(HoldGate, ByKeyboard) {
    run({
        {"Space held 2 s", [](PrivacyFixture& f) { f.keyDown(Qt::Key_Space), f.advance(2s); }, true},
        {"Enter held 2 s", [](PrivacyFixture& f) { f.keyDown(Qt::Key_Return), f.advance(2s); }, true},
        {"Space let go at 1.5 s",
         [](PrivacyFixture& f) {
             f.keyDown(Qt::Key_Space), f.advance(1500ms), f.keyUp(Qt::Key_Space), f.advance(3s);
         },
         false},
        {"Space repeating while held",
         [](PrivacyFixture& f) {
             // The repeat at 1 s must not restart the hold. Otherwise only 1 s would count after
             // it, and the dialog would stay locked.
             f.keyDown(Qt::Key_Space), f.advance(1s), f.keyRepeat(Qt::Key_Space), f.advance(1s);
         },
         true},
        {"Tab away during the hold",
         [](PrivacyFixture& f) {
             f.keyDown(Qt::Key_Space), f.advance(1s);
             // Tab moves focus off the hold button, and the held Space must stop counting. So 1 s
             // + 3 s still ends locked.
             QTest::keyClick(f.hold(), Qt::Key_Tab);
             EXPECT_NE(QApplication::focusWidget(), f.hold());
             f.advance(3s);
         },
         false},
        {"another key", [](PrivacyFixture& f) { f.keyDown(Qt::Key_A), f.advance(3s); }, false},
    });
}

TEST_F(HoldGate, ByTouchWithASecondFinger) {
    run({{"a second finger during a hold does not restart it",
          [](PrivacyFixture& f) {
              // QTest needs a registered touch device before it can send touch events.
              QPointingDevice* screen = QTest::createTouchDevice();
              QTest::touchEvent(f.hold(), screen).press(0, {5, 5});
              f.advance(1s);
              // stationary(0) keeps the first finger down while finger 1 lands, so the first
              // finger's hold goes on: 1 s + 1 s = 2 s.
              QTest::touchEvent(f.hold(), screen).stationary(0).press(1, {20, 5});
              f.advance(1s);
          },
          true},
         {"lifting the finger at 1.5 s",
          [](PrivacyFixture& f) {
              QPointingDevice* screen = QTest::createTouchDevice();
              QTest::touchEvent(f.hold(), screen).press(0, {5, 5});
              f.advance(1500ms);
              // Lifting at 1.5 s, before the unlock point, and then waiting 3 s shows that lifting
              // ends the hold.
              QTest::touchEvent(f.hold(), screen).release(0, {5, 5});
              f.advance(3s);
          },
          false}});
}

// Each way of closing comes 1 s into a Space hold. The hold must leave no timer behind that could
// unlock the dialog while it fades out or after it is gone.
TEST_F(PrivacyFixture, ClosingDuringAHoldChangesNothingLater) {
    showWindow();
    const std::vector<std::pair<const char*, std::function<void(PrivacyFixture&)>>> closings{
        {"Escape", [](PrivacyFixture& f) { QTest::keyClick(f.hold(), Qt::Key_Escape); }},
        {"Close", [](PrivacyFixture& f) { QTest::mouseClick(f.dialog->actionButton(), Qt::LeftButton); }},
        {"a tap on the scrim",
         [](PrivacyFixture& f) {
             QTest::mouseClick(ModalOverlay::of(f.dialog), Qt::LeftButton, {}, {2, 2});
         }},
    };
    for (const auto& [name, close] : closings) {
        ASSERT_NE(openDialog(), nullptr) << name;
        keyDown(Qt::Key_Space);
        advance(1s);
        close(*this);
        // The dialog still exists right after closing because the overlay fades out on real-time
        // frames, so the checks below run during the fade.
        ASSERT_TRUE(dialog) << name << ": still fading out";
        EXPECT_TRUE(ModalOverlay::of(dialog)->isDismissing()) << name;
        // No calls left waiting on the manual clock means the closing cancelled the hold's timer.
        // Advancing 3 s more, well past the unlock point, then proves it.
        EXPECT_EQ(clock->pendingCalls(), 0u) << name;
        advance(3s);
        EXPECT_FALSE(dialog->isUnlocked()) << name;
        ASSERT_TRUE(testing::waitUntil([&] { return dialog.isNull(); })) << name;
        // Focus goes back to the button that opened the dialog, so keyboard users land where they
        // started.
        EXPECT_EQ(QApplication::focusWidget(), button) << name << ": the focus goes back to the button";
    }
}

// Two clicks in a row with no events handled in between must still leave one overlay among the
// window's children.
TEST_F(PrivacyFixture, ASecondPressWhileOpenOpensNoSecondDialog) {
    showWindow();
    button->click();
    button->click();
    EXPECT_EQ(shown<ModalOverlay>().size(), 1u);
}

// Unlocks one dialog, closes it, and waits for it to be destroyed; the new dialog must not carry
// over the unlocked state.
TEST_F(PrivacyFixture, EveryOpeningStartsLocked) {
    showWindow();
    openDialog();
    keyDown(Qt::Key_Space);
    advance(2s);
    ASSERT_TRUE(dialog->isUnlocked());
    QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return dialog.isNull(); }));
    openDialog();
    EXPECT_FALSE(dialog->isUnlocked());
    EXPECT_TRUE(hold()->isVisible());
}

TEST_F(PrivacyFixture, UnlockedShowsTheSummaryTheLinkAndTheCopyableAddress) {
    showWindow();
    openDialog();
    // The press is never released: the unlock happens at the 2 s mark while the button is still
    // held.
    press();
    advance(2s);
    ASSERT_TRUE(dialog->isUnlocked());
    EXPECT_EQ(dialog->policyButton()->text(), "Privacy policy");
    EXPECT_EQ(dialog->urlLabel()->text(), policyAddress);
    // Selectable by mouse so the address can be copied when no browser opens it.
    EXPECT_TRUE(dialog->urlLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(dialog->urlLabel()->isVisible());
    // On unlock, focus moves from the now-hidden hold button to the policy button.
    EXPECT_EQ(QApplication::focusWidget(), dialog->policyButton());
    // Checks the shape of the fixture's own address, which the label and the opener compare
    // against.
    const QUrl policy(policyAddress);
    EXPECT_EQ(policy.scheme(), "https");
    EXPECT_EQ(policy.path(), "/privacy");
}

TEST_F(PrivacyFixture, ABuildWithoutAPolicyAddressShowsTheSummaryAndNoLink) {
    // UiFixture's privacyPolicyAddressProvider override returns this member, so clearing it before
    // the dialog opens stands for a build with no address.
    policyAddress.clear();
    showWindow();
    openDialog();
    press();
    advance(2s);
    ASSERT_TRUE(dialog->isUnlocked());
    EXPECT_FALSE(dialog->policyButton()->isVisible());
    EXPECT_FALSE(dialog->urlLabel()->isVisible());
    // With no policy button, focus falls to the action button instead.
    EXPECT_EQ(QApplication::focusWidget(), dialog->actionButton());
    EXPECT_EQ(dialog->actionButton()->text(), "Done");
}

TEST_F(PrivacyFixture, APolicyPageThatDoesNotOpenShowsItsAddressInASnackBar) {
    showWindow();
    struct Case {
        const char* name;
        std::function<bool(const QUrl&)> answer;
        bool snackBar;
    };
    const std::vector<Case> cases{
        {"opened", [](const QUrl&) { return true; }, false},
        {"no URL handler", [](const QUrl&) { return false; }, true},
        {"the opener fails", [](const QUrl&) -> bool { throw std::runtime_error("no browser"); }, true},
    };
    for (const Case& c : cases) {
        // Deletes snack bars left by the previous case, so the count below is for this case only.
        for (SnackBar* old : shown<SnackBar>()) delete old;
        opened.clear();
        // UiFixture's URL opener override records each URL in `opened` and returns whatever this
        // function answers, including throwing.
        openerAnswer = c.answer;
        openDialog();
        press();
        advance(2s);
        QTest::mouseClick(dialog->policyButton(), Qt::LeftButton);
        // The opener is called exactly once per click, whether it succeeds, returns false or
        // throws.
        ASSERT_EQ(opened.size(), 1u) << c.name;
        EXPECT_EQ(opened.front(), QUrl(policyAddress)) << c.name;
        const auto snacks = shown<SnackBar>();
        // A snack bar holding the address appears both when the opener returns false and when it
        // throws, and none appears when it succeeds.
        ASSERT_EQ(snacks.size(), c.snackBar ? 1u : 0u) << c.name;
        if (c.snackBar) {
            EXPECT_EQ(snacks.front()->text(), policyAddress) << c.name;
            EXPECT_TRUE(snacks.front()->isVisible()) << c.name;
        }
        // Either way the dialog stays open and is not fading out, so the user can still read and
        // copy the address.
        EXPECT_TRUE(ModalOverlay::of(dialog)) << c.name << ": the dialog stays open";
        EXPECT_FALSE(ModalOverlay::of(dialog)->isDismissing()) << c.name;
        QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
        ASSERT_TRUE(testing::waitUntil([&] { return dialog.isNull(); })) << c.name;
    }
}

TEST_F(PrivacyFixture, TextsFollowTheLanguage) {
    showWindow();
    openDialog();
    // Stores "de" and flushes the container. UiFixture's localizationsProvider then serves
    // germanMessages(), and the open dialog and the button must relabel without being reopened.
    chooseLanguage("de");
    EXPECT_EQ(button->text(), QStringLiteral("Für Erwachsene"));
    EXPECT_EQ(hold()->text(), QStringLiteral("Für Erwachsene halten"));
    EXPECT_EQ(dialog->actionButton()->text(), QStringLiteral("Schließen"));
    press();
    advance(2s);
    // A plain literal is enough here because "Fertig" is ASCII.
    EXPECT_EQ(dialog->actionButton()->text(), "Fertig");
}

}  // namespace
}  // namespace tinterra

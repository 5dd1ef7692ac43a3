/*
 * Tests the small display controls StarsRow, Pill, BigButton and RollingNumber, each built in the
 * fixture's `host` and reading the fixture's state container. Language changes go through
 * `setMessages`, which invalidates the localisations provider so live widgets update. Appearance
 * is checked by sampling `renderOver` images drawn over black against theme colours, and a
 * translucent colour is compared as `blended` over black. RollingNumber is animated by the
 * fixture's manual frame source, so `advance` moves its roll forward by exact milliseconds.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/big_button.h"
#include "controls/pill.h"
#include "controls/rolling_number.h"
#include "controls/stars_row.h"
#include "controls_fixture.h"

namespace tinterra {
namespace {

using testing::blended;
using testing::ControlsTest;
using testing::near;
using testing::plain;
using testing::renderOver;

// ---- StarsRow ----

using StarsRowTest = ControlsTest;

TEST_F(StarsRowTest, NamesItsStarsWithThePluralFormOfTheLanguage) {
    // Exact 0, 1 and 2 take their own forms when a language has them; otherwise the language's
    // rule decides, as for the rest (Russian 0 is "many", 3 is "few").
    const auto russian = language("ru", {{"common.stars_a11y",
                                          PluralForms{{"one", "{count} звезда"},
                                                      {"few", "{count} звезды"},
                                                      {"many", "{count} звёзд"},
                                                      {"other", "{count} звезды (other)"}},
                                          ""}});
    // English has no "zero" form, so English 0 takes "other". This language adds one, so 0 gets
    // its own text.
    const auto withZero = language(
        "en",
        {{"common.stars_a11y",
          PluralForms{{"zero", "no stars yet"}, {"one", "{count} star"}, {"other", "{count} stars"}}, ""}});
    struct Case {
        const GameLocalizations* messages;
        int count;
        const char* name;
    };
    const GameLocalizations english = GameLocalizations::english();
    for (const Case& c :
         {Case{&english, 0, "0 stars"}, Case{&english, 1, "1 star"}, Case{&english, 3, "3 stars"},
          Case{&withZero, 0, "no stars yet"}, Case{&russian, 1, "1 звезда"}, Case{&russian, 3, "3 звезды"},
          Case{&russian, 0, "0 звёзд"}}) {
        // The language is set before the row is built, so the name comes from the current
        // messages.
        setMessages(*c.messages);
        StarsRow row(*container, c.count, 14, &host);
        EXPECT_EQ(plain(row.accessibleName()), QString::fromUtf8(c.name))
            << c.messages->localeTag() << " " << c.count;
    }
}

// The row follows both `setCount` and a later language change without being rebuilt, so it must
// listen to the localisations provider.
TEST_F(StarsRowTest, FollowsCountAndLanguageChanges) {
    StarsRow row(*container, 1, 14, &host);
    row.setCount(2);
    EXPECT_EQ(row.count(), 2);
    EXPECT_EQ(plain(row.accessibleName()), "2 stars");
    setMessages(language("de", {{"common.stars_a11y",
                                 PluralForms{{"one", "{count} Stern"}, {"other", "{count} Sterne"}}, ""}}));
    EXPECT_EQ(plain(row.accessibleName()), "2 Sterne");
}

TEST_F(StarsRowTest, PaintsEarnedStarsGoldenAndTheRestEmpty) {
    ASSERT_TRUE(QFontDatabase::families().contains(theme::fonts::icons)) << "icon font not loaded";
    for (int count = 0; count <= 3; ++count) {
        StarsRow row(*container, count, 20, &host);
        row.resize(row.sizeHint());
        // Each star takes 20 plus 2 pixels, so star i is centred at x = i * 22 + 11: 11, 33 and
        // 55.
        ASSERT_EQ(row.sizeHint(), QSize(66, 20));  // three stars of 20 with 1 pixel on either side
        const QImage image = renderOver(row);
        for (int star = 0; star < 3; ++star) {
            const QColor centre = image.pixelColor(star * 22 + 11, 10);
            const QColor expected = star < count ? theme::controls::starEarned : theme::controls::starEmpty;
            // A tolerance of 24 allows for antialiasing at the glyph's centre.
            EXPECT_TRUE(near(centre, expected, 24))
                << "count " << count << " star " << star << ": " << centre.name().toStdString();
        }
    }
}

// With one earned star in right-to-left, the earned star is the rightmost (x 55) and the leftmost
// is empty.
TEST_F(StarsRowTest, FillsFromTheRightInRightToLeftLanguages) {
    StarsRow row(*container, 1, 20, &host);
    row.setLayoutDirection(Qt::RightToLeft);
    row.resize(row.sizeHint());
    const QImage image = renderOver(row);
    EXPECT_TRUE(near(image.pixelColor(2 * 22 + 11, 10), theme::controls::starEarned, 24));
    EXPECT_TRUE(near(image.pixelColor(11, 10), theme::controls::starEmpty, 24));
}

// ---- Pill ----

using PillTest = ControlsTest;

TEST_F(PillTest, FillsWithFaintWhiteByDefaultOrItsColour) {
    Pill pill(&host);
    pill.setLabel("Hi");
    pill.resize(pill.sizeHint());
    // Half the height in from the left, 3 pixels down, lies in the rounded end away from the text.
    const QPoint inside(pill.height() / 2, 3);  // in the rounded end, clear of the label
    EXPECT_TRUE(near(renderOver(pill).pixelColor(inside), blended(theme::controls::pillFill, Qt::black), 2));
    pill.setColour(theme::colours::teal);
    EXPECT_TRUE(near(renderOver(pill).pixelColor(inside), theme::colours::teal, 2));
    // Clearing the colour brings back the translucent default fill.
    pill.setColour(std::nullopt);
    EXPECT_TRUE(near(renderOver(pill).pixelColor(inside), blended(theme::controls::pillFill, Qt::black), 2));
}

TEST_F(PillTest, HoldsItsContentWithRoomAroundIt) {
    Pill labelled(&host);
    labelled.setLabel("Score");
    Pill withIcon(&host);
    withIcon.setLabel("Score");
    withIcon.setIcon(theme::controls::starIcon, 16, theme::colours::yellow);
    Pill iconOnly(&host);
    iconOnly.setIcon(theme::controls::starIcon, 16, theme::colours::yellow);
    // Adding the 16-pixel icon widens the pill by more than the icon itself, so the icon also
    // brings spacing.
    EXPECT_GT(withIcon.sizeHint().width(), labelled.sizeHint().width() + 16);
    // The icon-only pill adds 24 across and 14 down to the 16-pixel icon.
    EXPECT_EQ(iconOnly.sizeHint(), QSize(16 + 24, 16 + 14));
}

TEST_F(PillTest, OnlyAPillWithAnActionTakesTaps) {
    int taps = 0;
    Pill pill(&host);
    pill.setLabel("Retry");
    pill.resize(pill.sizeHint());
    EXPECT_FALSE(pill.tappable());
    EXPECT_TRUE(pill.testAttribute(Qt::WA_TransparentForMouseEvents));  // taps reach what is below
    EXPECT_FALSE(pill.testAttribute(Qt::WA_SetCursor));

    pill.setOnTap([&taps] { ++taps; });
    EXPECT_TRUE(pill.tappable());
    EXPECT_FALSE(pill.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(pill.cursor().shape(), Qt::PointingHandCursor);
    const QImage idle = renderOver(pill);
    // The frame is rendered between press and release to catch the press ink, which makes the fill
    // lighter.
    QTest::mousePress(&pill, Qt::LeftButton);
    const QImage pressed = renderOver(pill);
    QTest::mouseRelease(&pill, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    const QPoint inside(pill.height() / 2, 3);
    EXPECT_GT(pressed.pixelColor(inside).lightness(), idle.pixelColor(inside).lightness());  // the ink

    // An empty function counts as no action and makes the pill pass taps through again.
    pill.setOnTap({});
    EXPECT_FALSE(pill.tappable());
    EXPECT_TRUE(pill.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// ---- BigButton ----

using BigButtonTest = ControlsTest;

TEST_F(BigButtonTest, WithoutAnActionIsHalfTransparentAndIgnoresTaps) {
    // The arguments are label, tap action, icon, secondary form and parent. An empty action leaves
    // the button inactive.
    BigButton button("Next", {}, std::nullopt, false, &host);
    button.resize(200, 54);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    const QPoint edge(4, 27);  // left end of the gradient, clear of the label
    // Inactive, it draws at opacity 0.5, so its gradient start shows half-blended over black.
    EXPECT_TRUE(near(renderOver(button).pixelColor(edge),
                     blended(theme::controls::buttonGradientStart, Qt::black, 0.5), 6));

    int taps = 0;
    button.setOnTap([&taps] { ++taps; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Giving it an action restores full opacity and taps.
    EXPECT_TRUE(near(renderOver(button).pixelColor(edge), theme::controls::buttonGradientStart, 6));
}

TEST_F(BigButtonTest, SecondaryFormIsFaintWhiteGlassWithABorder) {
    BigButton button(
        "Back", [] {}, std::nullopt, true, &host);
    button.resize(200, 54);
    const QImage image = renderOver(button);
    EXPECT_TRUE(near(image.pixelColor(20, 27), blended(theme::controls::secondaryButtonFill, Qt::black), 2));
    // The 1-pixel border of white at 14 % is brighter than the 7 % glass it surrounds.
    EXPECT_GE(image.pixelColor(0, 27).red(),
              blended(theme::controls::secondaryButtonBorder, Qt::black).red());
    // Pixel 1 already matches the interior, so the border is exactly one pixel wide.
    EXPECT_TRUE(near(image.pixelColor(1, 27), image.pixelColor(20, 27), 2));
}

TEST_F(BigButtonTest, IsAtLeast54HighAndGrowsWhenItsLabelWraps) {
    BigButton shortLabel(
        "Go", [] {}, std::nullopt, false, &host);
    EXPECT_TRUE(shortLabel.hasHeightForWidth());
    EXPECT_EQ(shortLabel.heightForWidth(300), 54);
    EXPECT_EQ(shortLabel.sizeHint().height(), 54);
    BigButton longLabel(
        "Download every new picture of this week and paint them all", [] {}, theme::controls::playIcon, false,
        &host);
    // At 2000 wide the long label fits on one line, so the 54 minimum holds.
    EXPECT_EQ(longLabel.heightForWidth(2000), 54);
    EXPECT_GT(longLabel.heightForWidth(140), 54);
    // At 140 the label wraps to more lines than at 220, so the narrower width needs more height.
    EXPECT_GT(longLabel.heightForWidth(140), longLabel.heightForWidth(220));
}

// ---- RollingNumber ----

class RollingNumberTest : public ControlsTest {
protected:
    // Built on the manual frame source, so it moves only when `advance` delivers a frame.
    RollingNumber number{*container, frames, theme::text::headlineMedium, &host};

    void settle() {
        // 1000 ms is well past a 320 ms roll, so every roll has finished.
        advance(1000);
        ASSERT_TRUE(number.rollingCellKeys().isEmpty());
    }
};

// Cell keys are "position:character" with positions counted from the right of the displayed text,
// starting at 1 for the units. A grouping comma takes a cell of its own. 99 to 100 changes
// positions 1 and 2 and adds position 3, so all three roll. 120 to 20 only removes position 3, and
// a removed cell doesn't roll. 999 to "1,000" changes or adds all five cells. 1000 to 1005 changes
// only position 1.
TEST_F(RollingNumberTest, RollsOnlyTheCellsWhoseCharacterChanged) {
    struct Case {
        int from;
        int to;
        QStringList cells;
        QStringList rolling;
    };
    const std::vector<Case> cases{
        {99, 100, {"3:1", "2:0", "1:0"}, {"3:1", "2:0", "1:0"}},  // a new hundreds cell joins
        {100, 101, {"3:1", "2:0", "1:1"}, {"1:1"}},
        {120, 20, {"2:2", "1:0"}, {}},  // the hundreds cell goes; tens and units stay
        {999, 1000, {"5:1", "4:,", "3:0", "2:0", "1:0"}, {"5:1", "4:,", "3:0", "2:0", "1:0"}},
        {1000, 1005, {"5:1", "4:,", "3:0", "2:0", "1:5"}, {"1:5"}},
    };
    for (const Case& c : cases) {
        number.setValue(c.from);
        settle();
        number.setValue(c.to);
        EXPECT_EQ(number.value(), c.to);
        EXPECT_EQ(number.cellKeys(), c.cells) << c.from << " -> " << c.to;
        EXPECT_EQ(number.rollingCellKeys(), c.rolling) << c.from << " -> " << c.to;
    }
}

TEST_F(RollingNumberTest, ARollTakes320MillisecondsAndThenStopsAskingForFrames) {
    number.setValue(7);
    EXPECT_TRUE(frames.hasRunningTickers());
    // One millisecond short of the 320 ms roll, the cell is still rolling.
    advance(319);
    EXPECT_EQ(number.rollingCellKeys(), QStringList{"1:7"});
    advance(1);
    EXPECT_TRUE(number.rollingCellKeys().isEmpty());
    EXPECT_FALSE(frames.hasRunningTickers());
    // The same value again starts no roll and asks for no frames.
    number.setValue(7);
    EXPECT_FALSE(frames.hasRunningTickers());
}

TEST_F(RollingNumberTest, TheNewCharacterRisesIntoItsCellWhileTheOldOneLeavesDownwards) {
    number.setValue(8);
    settle();
    number.resize(number.sizeHint());
    const QImage before = renderOver(number);
    number.setValue(1);
    // At the start of the roll the old character is still in place and the new one is below.
    EXPECT_EQ(renderOver(number), before);
    advance(160);
    const QImage midway = renderOver(number);
    EXPECT_NE(midway, before);
    // 160 + 200 is past 320, so the roll is over and the new digit sits in place, unlike the
    // midway frame.
    advance(200);
    const QImage after = renderOver(number);
    EXPECT_NE(after, before);
    EXPECT_NE(after, midway);
}

TEST_F(RollingNumberTest, ReadsLeftToRightAlsoInRightToLeftLanguages) {
    number.setValue(1205);
    settle();
    number.resize(number.sizeHint());
    const QImage leftToRight = renderOver(number);
    number.setLayoutDirection(Qt::RightToLeft);
    // The digits keep their left-to-right order and are not mirrored.
    EXPECT_EQ(renderOver(number), leftToRight);
}

TEST_F(RollingNumberTest, ALanguageChangeSetsTheNumberAgainWithoutRolling) {
    number.setValue(1234);
    settle();
    EXPECT_EQ(number.displayedText(), "1,234");
    // German has no texts of its own here but brings its number formats, so the grouping mark
    // changes with no roll and the value is kept.
    setMessages(language("de", {}));
    EXPECT_EQ(number.displayedText(), "1.234");
    EXPECT_TRUE(number.rollingCellKeys().isEmpty());
    EXPECT_EQ(number.value(), 1234);
}

}  // namespace
}  // namespace tinterra

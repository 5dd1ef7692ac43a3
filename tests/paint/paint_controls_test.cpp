/*
 * Tests for the paint screen's controls: the tools column, tool labels in several languages, and
 * the score and timer pills in the top bar. Most tests open the screen through PaintFixture and
 * check widget size, state, accessibility and animation at fixed times reached with advance(). The
 * label tests run without the fixture: they load fonts and translations from the assets under
 * TINTERRA_SOURCE_DIR and call toolLabelLines directly. The score pill bump test builds its own
 * ManualClock, frame source and state container.
 */
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QWheelEvent>
#include <filesystem>

#include "app/app_fonts.h"
#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "canvas/effects_controller.h"
#include "controls/rolling_number.h"
#include "l10n/localizations_loader.h"
#include "paint/round_tool.h"
#include "paint/score_pill.h"
#include "paint/timer_pill.h"
#include "paint/tools_column.h"
#include "paint/top_bar.h"
#include "paint_fixture.h"
#include "state/settings_store.h"

namespace tinterra::testing {
namespace {

using namespace std::chrono_literals;

// ---- the tools column ----

TEST_F(PaintFixture, TheToolsColumnHasEightLabelledTools) {
    // Eight tools in a fixed order, each with the same label and tooltip, a 46 px diameter, and a
    // top below the previous tool's bottom. The bucket's accessible name and count show the three
    // buckets the fixture starts with.
    open();
    ToolsColumn* tools = body().toolsColumn();
    EXPECT_EQ(tools->objectName(), "right-paint-toolbar");
    EXPECT_EQ(tools->width(), 78);
    const std::vector<QString> labels{"Find",    "Brush",   "Bucket", "Eraser",
                                      "Sparkle", "Numbers", "Fit",    "Print"};
    // Starts at -1, so a first tool at y 0 passes the ordering check.
    int previousBottom = -1;
    for (int index = 0; index < ToolsColumn::count; ++index) {
        RoundTool* tool = tools->tool(static_cast<ToolsColumn::Index>(index));
        EXPECT_EQ(plain(tool->label()), labels[static_cast<std::size_t>(index)]);
        EXPECT_EQ(plain(tool->toolTip()), labels[static_cast<std::size_t>(index)]);
        EXPECT_EQ(tool->diameter(), 46);
        EXPECT_GT(tool->y(), previousBottom) << "top to bottom";
        previousBottom = tool->geometry().bottom();
    }
    EXPECT_EQ(plain(tools->tool(ToolsColumn::bucket)->accessibleName()), "Bucket, 3 remaining");
    EXPECT_EQ(tools->tool(ToolsColumn::brush)->accessibleName(), "Brush");
    EXPECT_EQ(tools->tool(ToolsColumn::bucket)->count(), QStringLiteral("3"));
}

// In a short window all eight tools stay in view: the gaps narrow, then the labels go; only a
// window shorter still scrolls the column, and then it shows the way with an arrow.
TEST_F(PaintFixture, TheToolsColumnStandsInTheWindowsHeight) {
    // The labels stay at 900 and 720 px, are dropped at 600 px, and only at 420 px does the column
    // scroll.
    struct Case {
        int windowHeight;
        bool labels;
        bool scrolls;
    };
    open();
    ToolsColumn* tools = body().toolsColumn();
    for (const Case& c :
         {Case{900, true, false}, Case{720, true, false}, Case{600, false, false}, Case{420, false, true}}) {
        SCOPED_TRACE(c.windowHeight);
        screen->resize(1280, c.windowHeight);
        settleEvents();
        EXPECT_EQ(tools->labelsShown(), c.labels);
        EXPECT_EQ(tools->maxScrollOffset() > 0, c.scrolls);
        EXPECT_GE(tools->gap(), ToolsColumnStyle{}.leastGap);
        // A scrolling column may hide tools, so the in-view check runs only for layouts that fit.
        if (c.scrolls) continue;
        for (int index = 0; index < ToolsColumn::count; ++index) {
            const RoundTool* tool = tools->tool(static_cast<ToolsColumn::Index>(index));
            EXPECT_TRUE(tools->rect().contains(tool->geometry())) << "tool " << index << " is out of view";
            // A labelled tool is as tall as heightWith(true); without labels it is just its
            // circle.
            EXPECT_EQ(tool->height(), c.labels ? tool->heightWith(true) : tool->diameter());
        }
    }
    // Scrolled to the end, the last tool is in view.
    QWheelEvent down(QPointF(10, 10), tools->mapToGlobal(QPointF(10, 10)), {}, {0, -1200}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tools, &down);
    EXPECT_DOUBLE_EQ(tools->scrollOffset(), tools->maxScrollOffset());
    EXPECT_TRUE(tools->rect().contains(tools->tool(ToolsColumn::print)->geometry()));
}

TEST_F(PaintFixture, ToolsFollowTheControllerAndTheSettings) {
    // Clicking a tool changes the controller, and the tools follow: the eraser toggles off back to
    // the brush, and sparkle flips the setting, its own state and the effects.
    open();
    ToolsColumn* tools = body().toolsColumn();
    EXPECT_TRUE(tools->tool(ToolsColumn::brush)->active());
    tools->tool(ToolsColumn::eraser)->click();
    EXPECT_EQ(controller().tool(), Tool::eraser);
    EXPECT_TRUE(tools->tool(ToolsColumn::eraser)->active());
    EXPECT_FALSE(tools->tool(ToolsColumn::brush)->active());
    tools->tool(ToolsColumn::eraser)->click();  // the active eraser turns itself off
    EXPECT_EQ(controller().tool(), Tool::brush);
    EXPECT_TRUE(tools->tool(ToolsColumn::brush)->active());

    const bool sparkle = container->read(settingsProvider)->state().sparkle;
    tools->tool(ToolsColumn::sparkle)->click();
    settleEvents();
    EXPECT_EQ(container->read(settingsProvider)->state().sparkle, !sparkle);
    EXPECT_EQ(tools->tool(ToolsColumn::sparkle)->active(), !sparkle);
    EXPECT_EQ(body().effects().sparkle(), !sparkle);
}

TEST_F(PaintFixture, WithNoBucketLeftTheBucketIsDisabledAndDoesNothing) {
    // A record with no buckets left shows a disabled bucket with count 0 and the outline badge
    // colour. After 300 ms its icon is dim, and a click neither changes the tool nor shrinks it.
    PictureProgress record = recordWith(1);
    record.bucketsLeft = 0;
    saveRecord(record);
    open();
    RoundTool* bucket = body().toolsColumn()->tool(ToolsColumn::bucket);
    EXPECT_FALSE(bucket->isEnabled());
    EXPECT_EQ(bucket->count(), QStringLiteral("0"));
    EXPECT_EQ(bucket->badgeColour(), theme::colours::outline);
    advance(300ms);
    EXPECT_EQ(bucket->iconColour(), theme::colours::dim);
    QTest::mouseClick(bucket, Qt::LeftButton);
    EXPECT_EQ(controller().tool(), Tool::brush);
    EXPECT_EQ(bucket->pressScale(), 1);
}

TEST_F(PaintFixture, ATapShrinksTheToolAndSpringsItBack) {
    // The press shrink is time-driven: still 1 at the click, below 0.95 after 5 ms, never under
    // 0.88, and back to 1 after 300 ms.
    open();
    RoundTool* find = body().toolsColumn()->tool(ToolsColumn::find);
    find->click();
    EXPECT_NEAR(find->pressScale(), 1, 1e-9);  // no time has passed yet
    advance(5ms);
    EXPECT_LT(find->pressScale(), 0.95);  // shrunk towards 88 %
    EXPECT_GE(find->pressScale(), 0.88 - 1e-9);
    advance(300ms);
    EXPECT_EQ(find->pressScale(), 1);
}

TEST_F(PaintFixture, ToolsAreExposedAsTogglesOrSelectableButtons) {
    // The eraser is exposed as a checkbox that is checked while it is active. The brush is a
    // button marked selected, and setTool updates both states.
    open();
    ToolsColumn* tools = body().toolsColumn();
    QAccessibleInterface* eraser = QAccessible::queryAccessibleInterface(tools->tool(ToolsColumn::eraser));
    QAccessibleInterface* brush = QAccessible::queryAccessibleInterface(tools->tool(ToolsColumn::brush));
    QAccessibleInterface* fit = QAccessible::queryAccessibleInterface(tools->tool(ToolsColumn::fit));
    ASSERT_TRUE(eraser && brush && fit);
    EXPECT_EQ(eraser->role(), QAccessible::CheckBox);
    EXPECT_FALSE(eraser->state().checked);
    EXPECT_EQ(brush->role(), QAccessible::Button);
    EXPECT_TRUE(brush->state().selected);
    EXPECT_FALSE(fit->state().selected);
    EXPECT_EQ(brush->text(QAccessible::Name), "Brush");
    controller().setTool(Tool::eraser);
    EXPECT_TRUE(eraser->state().checked);
    EXPECT_FALSE(brush->state().selected);
}

// Long translations fit under the 46-pixel buttons: between words they wrap, never mid-word.
TEST(ToolLabels, LongTranslationsFitTheColumn) {
    // Each language loads its own fonts and translations before the labels are wrapped into at
    // most two lines at the column's width.
    const std::filesystem::path assets =
        std::filesystem::path(qEnvironmentVariable("TINTERRA_SOURCE_DIR").toStdString()) / "assets";
    const char* keys[] = {"paint_screen.find",   "paint_screen.brush",   "paint_screen.bucket",
                          "paint_screen.eraser", "paint_screen.sparkle", "paint_screen.numbers",
                          "paint_screen.fit",    "paint_screen.print"};
    for (const char* language : {"cs", "sk", "it", "fr", "de", "ru", "ar", "ja"}) {
        loadFontsFor(language);
        const GameLocalizations messages = loadGameLocalizations(language, assets);
        // Checking the locale tag makes sure the language itself was loaded, not a fallback.
        ASSERT_EQ(messages.localeTag(), language);
        const QFont font = fontFor(RoundToolStyle{}.label);
        for (const char* key : keys) {
            const QString label = messages.text(key);
            const QStringList lines = toolLabelLines(label, font, ToolsColumnStyle{}.width, 2);
            // Each label must fit whole: no ellipsis, and the same text apart from spaces.
            EXPECT_FALSE(lines.join(QString()).contains(QChar(0x2026)))
                << language << " " << key << ": " << lines.join('|').toStdString();
            // Spaces are removed before comparing because wrapping drops the space where a line
            // breaks.
            EXPECT_EQ(lines.join(QString()).remove(' '), QString(label).remove(' '))
                << language << " " << key;
        }
    }
}

TEST(ToolLabels, WrapBetweenWordsAndElideWhatStillDoesNotFit) {
    // With a width one pixel wider than "Paint all", one word fits and three words wrap after
    // "all". Five words are cut to two lines ending in an ellipsis, and one over-long word is cut
    // on its only line.
    const QFont font = fontFor(RoundToolStyle{}.label);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QStringLiteral("Paint all")) + 1;
    EXPECT_EQ(toolLabelLines(QStringLiteral("Paint"), font, width, 2), QStringList{"Paint"});
    EXPECT_EQ(toolLabelLines(QStringLiteral("Paint all cells"), font, width, 2),
              (QStringList{"Paint all", "cells"}));
    const QStringList long3 = toolLabelLines(QStringLiteral("Paint all cells now please"), font, width, 2);
    ASSERT_EQ(long3.size(), 2);
    EXPECT_TRUE(long3[1].endsWith(QChar(0x2026)));
    const QStringList word = toolLabelLines(QStringLiteral("Supercalifragilistic"), font, width, 2);
    ASSERT_EQ(word.size(), 1);
    EXPECT_TRUE(word[0].endsWith(QChar(0x2026)));
}

// The lowest row with label ink (darker than the white background) in `image`, below `from`.
int lowestInkRow(const QImage& image, int from) {
    // Scans from the bottom up, so the first row with a pixel darker than gray 200 is the lowest
    // ink. It returns -1 if no row at or below from has any.
    for (int y = image.height() - 1; y >= from; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) return y;
    return -1;
}

// A label's marks below the line (Arabic, Devanagari) stay whole: the tool is as tall as its
// shaped text and draws all of it.
TEST_F(PaintFixture, ToolLabelsKeepTheirWholeShapeInEveryScript) {
    // The rendered tool must reach the same lowest ink row as the same text drawn with 60 spare
    // pixels, and that row must lie inside the tool. Otherwise marks below the line were clipped.
    const std::filesystem::path assets =
        std::filesystem::path(qEnvironmentVariable("TINTERRA_SOURCE_DIR").toStdString()) / "assets";
    for (const char* language : {"en", "ar", "hi", "ur"}) {
        SCOPED_TRACE(language);
        loadFontsFor(language);
        const QString label = loadGameLocalizations(language, assets).text("paint_screen.brush");
        RoundToolStyle look;
        look.label.colour = Qt::black;
        RoundTool tool(frames, u'\ue3ae', 46, nullptr, look);
        tool.setLabel(label);
        tool.resize(ToolsColumnStyle{}.width, tool.sizeHint().height());
        ASSERT_EQ(tool.labelLines().size(), 1);
        QImage shot(tool.width(), tool.height(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        tool.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);

        // The same text drawn with room to spare, from the same top.
        const QFont font = fontFor(look.label);
        QImage free(tool.width(), tool.height() + 60, QImage::Format_RGB32);
        free.fill(Qt::white);
        QPainter painter(&free);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The label's top is the 46 px circle plus the style's label gap, matching where the tool
        // draws its label.
        const int top = 46 + static_cast<int>(look.labelGap);
        painter.drawText(QRectF(0, top, tool.width(), 200), Qt::AlignHCenter | Qt::AlignTop, label);
        painter.end();

        const int wanted = lowestInkRow(free, top);
        ASSERT_GT(wanted, top);
        EXPECT_EQ(lowestInkRow(shot, top), wanted) << "the label is cut at the bottom";
        EXPECT_LT(wanted, tool.height()) << "the tool is shorter than its label";
    }
    // English fonts are loaded again, so later tests do not run with the last script's fonts.
    loadFontsFor("en");
}

// ---- the top bar ----

TEST_F(PaintFixture, ARestoredComboShowsItsBadgeAtOnceAndAWrongCellRemovesIt) {
    // Two rows of 30 cells, colour 0 then colour 1. A record with 20 cells painted restores a ×2
    // combo whose orange badge shows at once. A wrong cell resets the multiplier, and 300 ms later
    // the badge is gone.
    picture = namedPicture(pictureFromRows({std::string(30, '0'), std::string(30, '1')}, 2), pictureId);
    PictureProgress record = recordWith(20);
    saveRecord(record);
    open();
    ScorePill* score = body().topBar()->scorePill();
    EXPECT_EQ(score->multiplier(), 2);
    EXPECT_EQ(score->badgeAmount(), 1);
    EXPECT_EQ(score->badgeText(), QStringLiteral("×2"));
    EXPECT_EQ(score->badgeColour(), theme::colours::orange);
    EXPECT_EQ(score->score(), controller().score());
    controller().select(0);
    controller().strokeStart(0, 1);  // a wrong cell: the combo starts again
    EXPECT_EQ(score->multiplier(), 1);
    advance(300ms);
    EXPECT_EQ(score->badgeAmount(), 0);
    EXPECT_TRUE(score->badgeText().isEmpty());
}

TEST_F(PaintFixture, TheScorePillBumpsWhenPointsLand) {
    // The score changes only when the flying label lands, within 40 frames of 16 ms. The bump then
    // rises above 1 and settles back within 400 ms.
    open();
    ScorePill* score = body().topBar()->scorePill();
    controller().strokeStart(0, 0);
    EXPECT_EQ(score->score(), 0);  // the label is still flying
    for (int frame = 0; frame < 40 && score->score() == 0; ++frame) advance(16ms);
    EXPECT_EQ(score->score(), 1);
    advance(50ms);  // the bump starts as the points land, from its resting size
    EXPECT_GT(score->bumpScale(), 1);
    advance(400ms);
    EXPECT_EQ(score->bumpScale(), 1);
}

TEST(ScorePillBump, RisesLinearlyToItsTopAtThirtyPercentThenFalls) {
    // 114 ms is 30 % of the 380 ms bump, where the scale tops at 1.18. 57 ms, halfway up, gives
    // 1.09, and 247 ms, halfway down, gives 1.09 again.
    ManualClock clock;
    FrameSource frames(clock, FrameSource::Driver::manual);
    StateContainer container;
    ScorePill pill(container, frames);
    pill.bump();
    const struct {
        int ms;
        double scale;
    } table[] = {{0, 1.0}, {57, 1.09}, {114, 1.18}, {247, 1.09}, {380, 1.0}};
    std::int64_t at = 0;
    for (const auto& row : table) {
        // The table holds absolute times, so the clock moves by the gap since the previous row.
        clock.advanceMs(row.ms - at);
        at = row.ms;
        EXPECT_NEAR(pill.bumpScale(), row.scale, 0.002) << row.ms << " ms";
    }
    // A multiplier of 3 switches the badge to coral.
    pill.setMultiplier(3, false);
    EXPECT_EQ(pill.badgeColour(), theme::colours::coral);
}

TEST_F(PaintFixture, TheTimerStartsFromTheSavedTimeAndAdvancesEveryHalfSecond) {
    // 65,000 ms shows as 01:05. After 400 ms it is unchanged, and by 1000 ms it reads 01:06, so
    // the label updates in half-second steps.
    PictureProgress record = recordWith(1);
    record.elapsedMs = 65'000;
    saveRecord(record);
    open();
    TimerPill* timer = body().topBar()->timerPill();
    EXPECT_EQ(plain(timer->label()), "01:05");
    advance(400ms);
    EXPECT_EQ(plain(timer->label()), "01:05");
    advance(600ms);
    EXPECT_EQ(plain(timer->label()), "01:06");  // at most half a second late
    EXPECT_EQ(body().topBar()->backButton()->toolTip(), "Back to Library");
}

}  // namespace
}  // namespace tinterra::testing

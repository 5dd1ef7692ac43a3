/*
 * Drives PictureTile widgets built on the shared controls fixture's container, router and frame
 * source, and checks their size, tap routing, difficulty wording, badges, animated mark and focus
 * ring. Progress is written to the fixture's progress store either before a tile is made or while
 * it is alive. make waits until the thumbnail reports loaded, so later renders and source requests
 * see a finished load. settle flushes the container and pending events so that store changes reach
 * a live tile before its badges, paint count or thumbnail requests are read. Colours are read from
 * an offscreen render and compared within a tolerance.
 */
#include "controls/picture_tile.h"

#include <gtest/gtest.h>

#include <QTest>

#include "../state/progress_fixtures.h"
#include "app/router.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/stars_row.h"
#include "controls_fixture.h"

namespace tinterra {
namespace {

using testing::completeRecord;
using testing::ControlsTest;
using testing::near;
using testing::pictureMeta;
using testing::plain;
using testing::renderOver;
using testing::startedRecord;
using testing::waitUntil;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter is installed at construction and Qt drops it when the counter is destroyed, so
    // only paints that arrive after construction are counted.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets every event, paints included, go on to the widget, so counting
        // never changes what is drawn.
        return false;
    }
};

class PictureTileTest : public ControlsTest {
protected:
    // Each tile is parented to the fixture's host, so tiles a test does not delete are freed with
    // it; size is the card's side in pixels and defaults to 160.
    PictureTile* make(const PictureMeta& meta, qreal size = 160) {
        auto* tile = new PictureTile(*container, router, frames, meta, size, &host);
        tile->show();
        // Waiting for the loaded state keeps later render and request checks from racing the
        // thumbnail load.
        waitUntil([tile] { return tile->thumbnail()->loadState() == CatalogueThumbnail::LoadState::loaded; });
        return tile;
    }

    // A picture painted to the end once, with `stars`.
    void finish(const std::string& id, int stars, std::int64_t cells = 10) {
        PictureProgress run = completeRecord(cells);
        // The counter keeps run ids distinct when one picture is finished twice in a test: two
        // finishes of owl give run-owl1 and then run-owl2.
        run.runId = "run-" + id + std::to_string(++runs);
        progress->recordFinish(id, run, false, stars, today);
    }

    void settle() {
        // The container is flushed first so that pending provider changes are queued before the
        // event loop is drained.
        container->flush();
        testing::settleEvents();
    }

    // A point on the progress ring's track at twelve o'clock, where progress starts.
    static QPoint ringTop(int size) { return {size - 10 - 13, size - 10 - 26 + 2}; }

    // Tapping a tile navigates this router, and the tests read its location and full-screen stack.
    Router router;
    // Counts finish calls across one test and feeds the run ids.
    int runs = 0;
};

// The expected sizes follow from the card side: 160 + 84 = 244 tall, and the thumbnail is inset 12
// pixels on each side, so 160 − 24 = 136.
TEST_F(PictureTileTest, IsAsWideAsItsCardAnd84PixelsTallerAndOpensThePictureWhenTapped) {
    auto* tile = make(pictureMeta("owl"), 160);
    EXPECT_EQ(PictureTile::heightFor(160), 244);
    EXPECT_EQ(tile->size(), QSize(160, 244));
    EXPECT_EQ(tile->thumbnail()->geometry(), QRect(12, 12, 136, 136));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(80, 200));  // on the title
    EXPECT_EQ(router.location(), "/paint/owl");
    ASSERT_EQ(router.fullScreenStack().size(), 1u);
    // Popping empties the stack again, so the second tap's navigation is checked on its own.
    router.pop();
    const QPoint onThumbnail = tile->thumbnail()->rect().center();
    QTest::mouseClick(tile->thumbnail(), Qt::LeftButton, {}, onThumbnail);  // the card takes it too
    EXPECT_EQ(router.location(), "/paint/owl");
}

TEST_F(PictureTileTest, WordsTheDifficultyByTagOrByColourCount) {
    struct Case {
        std::int64_t side;
        std::int64_t colours;
        const char* difficulty;
    };
    // Each case pairs a side and a colour count with the expected wording; the case with one
    // colour takes the singular form.
    for (const Case& c : {Case{20, 4, "Easy"}, Case{32, 4, "Easy"}, Case{64, 5, "5 colours"},
                          Case{100, 1, "1 colour"}, Case{128, 9, "Medium"}, Case{300, 12, "Hard"}}) {
        // These tiles are built directly instead of through make because only their text is read
        // and no thumbnail load is awaited. Each is deleted before the next case.
        auto* tile =
            new PictureTile(*container, router, frames, pictureMeta("owl", c.side, c.colours), 160, &host);
        EXPECT_EQ(plain(tile->difficultyLabel()), c.difficulty) << c.side;
        // For side 64 this gives "64 × 64", so the details read "64 × 64 · 5 colours" and the
        // accessible name reads "Picture owl, 5 colours, 64 × 64".
        const QString size = QString("%1 × %1").arg(c.side);
        EXPECT_EQ(plain(tile->detailsText()), size + " · " + c.difficulty) << c.side;
        EXPECT_EQ(plain(tile->accessibleName()), "Picture owl, " + QString(c.difficulty) + ", " + size)
            << c.side;
        delete tile;
    }
}

TEST_F(PictureTileTest, ShowsStarsForFinishedPicturesAndTheRingForOnesBeingPainted) {
    struct Case {
        const char* name;
        std::function<void()> record;
        bool stars;
        bool ring;
        double fraction;
    };
    // The cases show that any recorded activity (a painted cell, a mistake, play time or a used
    // bucket) shows the ring, even at fraction 0. A record with none of these shows neither badge,
    // and so does a complete record never recorded as finished. A finished picture shows stars and
    // no ring, even while repainted halfway. Four of ten cells painted gives 0.4.
    const std::vector<Case> cases{
        {"never opened", [] {}, false, false, 0},
        {"opened, nothing done",
         [this] { progress->save("owl", startedRecord(10, 0).copyWith({}, {}, {.elapsedMs = 0})); }, false,
         false, 0},
        {"cells painted", [this] { progress->save("owl", startedRecord(10, 4)); }, false, true, 0.4},
        {"only a mistake",
         [this] {
             auto record = startedRecord(10, 0);
             progress->save("owl",
                            record.copyWith(record.painted, record.wrong, {.mistakes = 1, .elapsedMs = 0}));
         },
         false, true, 0},
        {"only play time",
         [this] {
             auto record = startedRecord(10, 0);
             progress->save("owl", record.copyWith(record.painted, record.wrong, {.elapsedMs = 500}));
         },
         false, true, 0},
        {"only a bucket used",
         [this] {
             auto record = startedRecord(10, 0);
             progress->save(
                 "owl", record.copyWith(record.painted, record.wrong, {.bucketsLeft = 2, .elapsedMs = 0}));
         },
         false, true, 0},
        {"all cells done, not recorded", [this] { progress->save("owl", completeRecord(10)); }, false, false,
         1},
        {"finished", [this] { finish("owl", 2); }, true, false, 1},
        {"finished, painted again",
         [this] {
             finish("owl", 3);
             progress->resetForReplay("owl");
             progress->save("owl", startedRecord(10, 5));
         },
         true, false, 0.5},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh in-memory store, and the provider is invalidated so the container
        // hands out that store; this keeps one case's records out of the next.
        progress = std::make_shared<ProgressStore>(
            std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>()), today);
        container->invalidate(progressProvider);
        // The record is written before the tile exists, so the tile reads it when it is built.
        c.record();
        auto* tile = make(pictureMeta("owl"));
        const PictureTile::Badges& badges = tile->badges();
        EXPECT_EQ(badges.showsStars(), c.stars) << c.name;
        EXPECT_EQ(badges.showsRing(), c.ring) << c.name;
        EXPECT_DOUBLE_EQ(badges.fraction, c.fraction) << c.name;
        EXPECT_EQ(tile->starsRow() && tile->starsRow()->isVisibleTo(tile), c.stars) << c.name;
        EXPECT_EQ(tile->thumbnail()->colour(), c.stars) << c.name;  // finished pictures show in colour
        // The frame source's last request must agree with the widget, so the colour choice reaches
        // the image load and is not only a flag on the thumbnail.
        EXPECT_EQ(source->requests.back().colour, c.stars) << c.name;
        // The ring colour must show at the ring's top only when a ring is shown with some
        // progress; a ring at fraction 0 leaves that point uncoloured.
        const QColor atRing = renderOver(*tile).pixelColor(ringTop(160));
        EXPECT_EQ(near(atRing, theme::controls::ringProgress, 40), c.ring && c.fraction > 0)
            << c.name << ": " << atRing.name().toStdString();
        delete tile;
    }
}

TEST_F(PictureTileTest, AFinishedPictureBeingRepaintedShowsItsBestStarsInColour) {
    // Finishing with 2 and then 3 stars leaves a best of 3. The badge keeps that best after the
    // replay reset and a new record with 6 of 10 cells.
    finish("owl", 2);
    finish("owl", 3);
    progress->resetForReplay("owl");
    progress->save("owl", startedRecord(10, 6));
    auto* tile = make(pictureMeta("owl"));
    EXPECT_EQ(tile->badges().bestStars, 3);
    ASSERT_NE(tile->starsRow(), nullptr);
    EXPECT_EQ(tile->starsRow()->count(), 3);
    EXPECT_EQ(tile->starsRow()->starSize(), 14);
    EXPECT_TRUE(tile->thumbnail()->colour());
    // The badge sits 8 pixels from the card's right and 6 from its bottom.
    const QRect badge = tile->starsRow()->parentWidget()->geometry();
    // right() and bottom() are inclusive, hence the + 1 to reach the badge's outer edge.
    EXPECT_EQ(badge.right() + 1, 160 - 8);
    EXPECT_EQ(badge.bottom() + 1, 160 - 6);
    // The badge is the stars row plus 10 pixels across and 4 down in all.
    EXPECT_EQ(badge.size(), tile->starsRow()->size() + QSize(10, 4));
}

TEST_F(PictureTileTest, FollowsItsOwnRecordOnlyAndIgnoresOtherPictures) {
    progress->save("owl", startedRecord(10, 2));
    auto* tile = make(pictureMeta("owl"));
    // Settling before the counter is attached keeps the tile's own first paints out of the count.
    settle();
    PaintCounter tilePaints(tile);
    // The request count is taken after settling so that only loads caused by the steps below are
    // compared.
    const std::size_t requestsBefore = source->requests.size();

    // Changes to other pictures, one started and one finished, must neither repaint this tile nor
    // fetch a new thumbnail for it.
    progress->save("cat", startedRecord(10, 3));
    finish("fox", 3);
    settle();
    EXPECT_EQ(tilePaints.paints, 0);
    // Two of ten painted still gives 0.2, because the owl record has not changed.
    EXPECT_EQ(tile->badges().fraction, 0.2);
    EXPECT_EQ(source->requests.size(), requestsBefore);

    // Seven of ten raises the fraction to 0.7 and must cause at least one repaint.
    progress->save("owl", startedRecord(10, 7));
    settle();
    EXPECT_GT(tilePaints.paints, 0);
    EXPECT_DOUBLE_EQ(tile->badges().fraction, 0.7);

    // Finishing it turns the thumbnail to colour and the ring into stars.
    finish("owl", 1);
    settle();
    EXPECT_TRUE(tile->badges().showsStars());
    ASSERT_NE(tile->starsRow(), nullptr);
    EXPECT_TRUE(tile->starsRow()->isVisibleTo(tile));
    EXPECT_EQ(tile->starsRow()->count(), 1);
    // Finishing asks the source for exactly one new image in colour. The request can arrive after
    // settle returns, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return source->requests.size() == requestsBefore + 1; }));
    EXPECT_TRUE(source->requests.back().colour);
}

TEST_F(PictureTileTest, MarksAnimatedPicturesWithAVioletBadge) {
    PictureMeta meta = pictureMeta("owl");
    auto* still = make(meta);
    // Only the animated flag differs between the two tiles, so any colour difference at the badge
    // point comes from the badge.
    meta.animated = true;
    auto* animated = make(meta);
    const QPoint badgeStart(8 + 3, 8 + 8);  // inside the badge's rounded start, left of the icon
    // The violet is checked within a tolerance of 24, for the animated tile and against the still
    // one.
    EXPECT_TRUE(near(renderOver(*animated).pixelColor(badgeStart), theme::controls::animatedBadge, 24));
    EXPECT_FALSE(near(renderOver(*still).pixelColor(badgeStart), theme::controls::animatedBadge, 24));
}

TEST_F(PictureTileTest, RingsTheCardOnlyForFocusMovedByKeyboard) {
    auto* tile = make(pictureMeta("owl"));
    // The host window is activated so that setFocus can give the tile focus, which the assert
    // confirms.
    host.activateWindow();
    // A point one pixel inside the card's left edge, halfway down.
    const QPoint cardEdge(1, 80);
    tile->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_FALSE(near(renderOver(*tile).pixelColor(cardEdge), theme::colours::lightText, 24));
    // Clearing focus first makes the next setFocus a real focus change that carries the tab
    // reason.
    tile->clearFocus();
    tile->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(near(renderOver(*tile).pixelColor(cardEdge), theme::colours::lightText, 24));
}

TEST_F(PictureTileTest, FollowsTheLanguage) {
    auto* tile = make(pictureMeta("owl", 64, 5));
    // The French messages replace the English ones on a tile that already exists; the details must
    // update without a rebuild, and five takes the other plural form.
    setMessages(language(
        "fr", {{"common.colours", PluralForms{{"one", "{count} couleur"}, {"other", "{count} couleurs"}}, ""},
               {"common.tile_details", QString("{size} – {difficulty}"), ""}}));
    EXPECT_EQ(plain(tile->detailsText()), "64 × 64 – 5 couleurs");
}

}  // namespace
}  // namespace tinterra

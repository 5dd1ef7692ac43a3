/*
 * Tests the choice of the next picture, the daily picture's button state and the gallery grid and
 * totals. Small helpers build picture metadata, finished progress records and a ProgressState from
 * entries. chooseNextPicture takes a pick callback: it receives the number of candidates and
 * returns an index into them, in catalogue order. The tests use this both to fix the choice and to
 * read how many pictures were offered.
 */
#include <gtest/gtest.h>

#include <set>

#include "finish/daily_state.h"
#include "finish/gallery_pictures.h"
#include "finish/next_picture.h"
#include "finish_fixture.h"

namespace tinterra::testing {
namespace {

// Every meta is a 2×2 picture with four colours, four cells and one frame in the same batch, so
// the ids alone tell pictures apart.
PictureMeta metaOf(const std::string& id) {
    PictureMeta meta;
    meta.id = id;
    meta.batchId = "2026-01-01";
    meta.title = id;
    meta.width = meta.height = 2;
    meta.colours = meta.cells = 4;
    meta.frames = 1;
    return meta;
}

// Marks a record as finished `times` times with `bestStars`, on top of a recordOf(4, 4) record.
PictureProgress finishedRecord(std::int64_t bestStars, std::int64_t times = 1) {
    PictureProgress record = recordOf(4, 4);
    record.timesFinished = times;
    record.bestStars = bestStars;
    return record;
}

ProgressState stateWith(ProgressEntries entries) {
    ProgressState state;
    state.byId = std::move(entries);
    return state;
}

TEST(NextPictureTest, PrefersUnfinishedPicturesAndReplaysOnlyWhenAllAreDone) {
    const Catalogue catalogue({"2026-01-01"}, {metaOf("a"), metaOf("b"), metaOf("c")});
    struct Case {
        const char* name;
        ProgressEntries records;
        std::size_t pickIndex;
        std::vector<std::string> offered;  // the candidates, in catalogue order
        NextPicture expected;
    };
    // A new player is offered a, b and c, and index 1 picks b. Once everything is finished, all
    // three come back, index 2 picks c and replay is true.
    const Case cases[] = {
        {"a new player", {}, 1, {"a", "b", "c"}, {"b", false}},
        {"a finished, b in progress",
         {{"a", finishedRecord(2)}, {"b", recordOf(4, 1)}},
         0,
         {"b", "c"},
         {"b", false}},
        {"only c left", {{"a", finishedRecord(2)}, {"b", finishedRecord(1)}}, 0, {"c"}, {"c", false}},
        {"everything finished",
         {{"a", finishedRecord(3)}, {"b", finishedRecord(1)}, {"c", finishedRecord(2)}},
         2,
         {"a", "b", "c"},
         {"c", true}},
    };
    for (const Case& c : cases) {
        std::size_t offeredCount = 0;
        // An empty last-finished id gives no difficulty to compare with, so only finished or
        // unfinished status decides.
        const auto chosen = chooseNextPicture(catalogue, stateWith(c.records), "", [&](std::size_t count) {
            offeredCount = count;
            return c.pickIndex;
        });
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(offeredCount, c.offered.size()) << c.name;
        EXPECT_EQ(*chosen, c.expected) << c.name;
    }
}

PictureMeta sized(const std::string& id, std::int64_t side, std::int64_t colours) {
    PictureMeta meta = metaOf(id);
    meta.width = meta.height = side;
    meta.colours = colours;
    // The cell count follows the side length, so a side of 96 gives 9216 cells.
    meta.cells = side * side;
    return meta;
}

// After a success the next picture is about as hard, or a little harder: never a leap from an
// easy heart to a huge picture of many colours while one near is left.
TEST(NextPictureTest, OffersUnfinishedPicturesNearTheDifficultyJustFinished) {
    const Catalogue catalogue({"2026-01-01"},
                              {sized("heart", 16, 4), sized("cat", 20, 6), sized("fox", 22, 8),
                               sized("city", 96, 22), sized("sea", 80, 20), sized("tiny", 8, 2)});
    struct Case {
        const char* name;
        std::string finished;
        std::vector<std::string> alsoFinished;
        std::vector<std::string> offered;  // the candidates, in catalogue order
    };
    // The heart (16, 4 colours) leads to cat and fox. The city (96, 22) leads to sea only. A tiny
    // picture, with heart already done, finds nothing near and falls back to every unfinished
    // picture. An id missing from the catalogue does the same.
    const Case cases[] = {
        {"easy: easy or a little harder", "heart", {}, {"cat", "fox"}},
        {"hard: hard", "city", {}, {"sea"}},
        {"a little harder only when the easier are done", "cat", {"heart"}, {"fox"}},
        {"none near: any unfinished", "tiny", {"heart"}, {"cat", "fox", "city", "sea"}},
        {"an unknown picture: any unfinished", "gone", {}, {"heart", "cat", "fox", "city", "sea", "tiny"}},
    };
    for (const Case& c : cases) {
        // Only the records' existence as finishes matters here. The star counts differ but play no
        // part in the candidates.
        ProgressEntries records{{c.finished, finishedRecord(3)}};
        for (const std::string& id : c.alsoFinished) records.push_back({id, finishedRecord(2)});
        std::size_t offeredCount = 0;
        const auto chosen =
            chooseNextPicture(catalogue, stateWith(records), c.finished, [&](std::size_t count) {
                offeredCount = count;
                return std::size_t{0};
            });
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(offeredCount, c.offered.size()) << c.name;
        // The pick always returns 0, so the first candidate in catalogue order must be the chosen
        // one.
        EXPECT_EQ(chosen->id, c.offered.front()) << c.name;
        EXPECT_FALSE(chosen->replay) << c.name;
    }
}

TEST(NextPictureTest, AnEmptyCatalogueHasNoNextPicture) {
    const Catalogue empty({}, {});
    // With nothing to offer, the result is nullopt, whatever the pick callback would return.
    EXPECT_EQ(chooseNextPicture(empty, {}, "", [](std::size_t) { return std::size_t{0}; }), std::nullopt);
}

TEST(NextPictureTest, TheRandomPickStaysInRange) {
    const PickIndex pick = randomPick();
    std::set<std::size_t> seen;
    // In 200 draws from 3, every index must be below 3 and each must turn up. The chance of
    // missing one honest value is about 3·(2/3)^200.
    for (int i = 0; i < 200; ++i) {
        const std::size_t index = pick(3);
        ASSERT_LT(index, 3u);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(DailyStateTest, ThreeStatesAndOnlyPaintItAgainResets) {
    const std::string day = "2026-12-16";
    const auto with = [](auto change) {
        PictureProgress record = recordOf(10, 0);
        change(record);
        return record;
    };
    struct Case {
        const char* name;
        std::optional<PictureProgress> record;
        std::optional<std::string> dailyDoneOn;
        DailyState expected;
    };
    // Any trace of play (a mistake, a painted cell, time spent or a changed bucket count) turns
    // the button into continue painting. A finish only counts as done when it happened today.
    const Case cases[] = {
        {"never opened", std::nullopt, std::nullopt, {false, DailyButton::paintToday}},
        {"opened, nothing done", recordOf(10, 0), std::nullopt, {false, DailyButton::paintToday}},
        {"one wrong tap",
         with([](PictureProgress& r) { r.mistakes = 1; }),
         std::nullopt,
         {false, DailyButton::continuePainting}},
        {"a cell painted", recordOf(10, 1), std::nullopt, {false, DailyButton::continuePainting}},
        {"time spent",
         with([](PictureProgress& r) { r.elapsedMs = 900; }),
         std::nullopt,
         {false, DailyButton::continuePainting}},
        {"a bucket used",
         with([](PictureProgress& r) { r.bucketsLeft = 2; }),
         std::nullopt,
         {false, DailyButton::continuePainting}},
        {"finished on an earlier day", recordOf(10, 10), "2026-12-15", {false, DailyButton::paintToday}},
        {"finished today", recordOf(10, 10), day, {true, DailyButton::paintAgain}},
    };
    for (const Case& c : cases) {
        ProgressState state;
        // Without a record the map stays empty, as for a daily picture that was never opened.
        if (c.record) state.byId = {{"daily", *c.record}};
        state.dailyDoneOn = c.dailyDoneOn;
        const DailyState result = dailyStateOf(state, "daily", day);
        EXPECT_EQ(result, c.expected) << c.name;
        // Only the paint-again state asks for the run to be reset.
        EXPECT_EQ(result.resetsRun(), c.expected.button == DailyButton::paintAgain) << c.name;
    }
}

TEST(GalleryPicturesTest, TotalsCountEveryFinishEvenOfPicturesTheCatalogueDropped) {
    const Catalogue catalogue({"2026-01-01"}, {metaOf("a"), metaOf("b")});
    // Only b is both finished and in the catalogue. The totals still count gone: two finishes, 1
    // bonus star plus 2 plus 3, and a longest streak of 4.
    ProgressState state = stateWith({{"b", finishedRecord(2)},
                                     {"gone", finishedRecord(3)},
                                     {"a", recordOf(4, 2)}});  // in progress: not in the gallery
    state.bonusStars = 1;
    state.longestStreak = 4;
    const std::vector<GalleryPicture> shown = galleryPictures(state, &catalogue);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first.id, "b");
    EXPECT_EQ(galleryTotals(state), (GalleryTotals{2, 1 + 2 + 3, 4}));
    // Without a catalogue the grid is empty and the totals stay.
    EXPECT_TRUE(galleryPictures(state, nullptr).empty());
}

TEST(GalleryPicturesTest, GridOrderFollowsTheRecords) {
    const Catalogue catalogue({"2026-01-01"}, {metaOf("a"), metaOf("b"), metaOf("c")});
    // The grid follows the records' order, c then a, not the catalogue's order a then c.
    const ProgressState state = stateWith({{"c", finishedRecord(1)}, {"a", finishedRecord(1)}});
    const std::vector<GalleryPicture> shown = galleryPictures(state, &catalogue);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first.id, "c");
    EXPECT_EQ(shown[1].first.id, "a");
}

TEST(GalleryPicturesTest, ColumnsOfTilesAtMostTheWidestWidth) {
    struct Case {
        int width, columns;
    };
    // The result is the fewest columns (at least one) whose tiles, with 14 between neighbours, are
    // at most 260 wide. 534 gives (534−14)/2 = 260, so 2 columns. 535 needs 3. For 1240, 4 columns
    // give 299.5, so 5 are needed.
    for (const Case& c :
         {Case{0, 1}, Case{200, 1}, Case{260, 1}, Case{261, 2}, Case{534, 2}, Case{535, 3}, Case{1240, 5}})
        EXPECT_EQ(galleryColumns(c.width, 260, 14), c.columns) << c.width;
}

}  // namespace
}  // namespace tinterra::testing

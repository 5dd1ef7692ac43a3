/*
 * Checks how chooseDailyPicture picks and remembers one picture per day. A fixture holds a fresh
 * in-memory AppStorage and an empty ProgressState for each test. Each choice is read back through
 * the "dailySelection" section, which holds the date and id it was made for. The trailing comments
 * trace the pick as (d × 7 + 3) mod n, where n is the number of candidates and d, in every case
 * shown, equals the days from 2026-01-01 to the chosen day.
 */
#include "catalogue/daily_picture.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "state/memory_storage_backend.h"

namespace tinterra {
namespace {

// Builds a minimal picture record whose title is its id; only the id, the batch and the optional
// replaced id vary between tests.
PictureMeta picture(std::string id, std::string batch, std::optional<std::string> replaces = {}) {
    PictureMeta meta;
    meta.id = std::move(id);
    meta.batchId = std::move(batch);
    meta.title = meta.id;
    meta.category = "cute";
    meta.width = meta.height = 16;
    meta.colours = 2;
    meta.cells = 100;
    meta.frames = 1;
    meta.par = 60;
    meta.replacesId = std::move(replaces);
    return meta;
}

class DailyPictureTest : public ::testing::Test {
protected:
    // Returns only the chosen id; the selection it stores is checked separately through
    // selection().
    std::string choose(const Catalogue& catalogue, const std::string& today) {
        return chooseDailyPicture(*storage, catalogue, progress, today).id;
    }
    std::optional<Json> selection() const { return storage->section("dailySelection"); }

    // A new memory backend per test, so no remembered choice or revision carries over between
    // tests.
    std::shared_ptr<AppStorage> storage =
        std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    ProgressState progress;
    // A batch of 1 January 2026 with a, b, c and one of 1 February 2026 with d, e.
    Catalogue twoMonths{{"2026-02-01", "2026-01-01"},
                        {picture("d", "2026-02-01"), picture("e", "2026-02-01"), picture("a", "2026-01-01"),
                         picture("b", "2026-01-01"), picture("c", "2026-01-01")}};
};

TEST_F(DailyPictureTest, ReleaseDays) {
    struct Case {
        std::string batch, day;
    };
    // A batch name keeps only its leading date when that date is followed by the end or a hyphen
    // and is a real calendar day; "2026-02-30-x" therefore stays whole, as do names with no date.
    for (const Case& c : std::vector<Case>{{"2026-03-01", "2026-03-01"},
                                           {"2026-03-01-spring", "2026-03-01"},
                                           {"2026-03-01spring", "2026-03-01spring"},
                                           {"2026-02-30", "2026-02-30"},
                                           {"2026-02-30-x", "2026-02-30-x"},
                                           {"spring", "spring"},
                                           {"123456789", "123456789"},
                                           {"autumn-2026", "autumn-2026"}}) {
        EXPECT_EQ(batchReleaseDay(c.batch), c.day) << c.batch;
    }
    EXPECT_TRUE(releasedOn(picture("p", "2026-03-01-spring"), "2026-03-01"));
    EXPECT_FALSE(releasedOn(picture("p", "2026-03-01-spring"), "2026-02-28"));
    // An undated batch is never counted as released, however late the day.
    EXPECT_FALSE(releasedOn(picture("p", "spring"), "9999-12-31"));
}

TEST_F(DailyPictureTest, FreshChoiceFollowsTheNewestReleasedBatch) {
    // On 2026-02-01 the newest released batch becomes February's d and e, so January's pictures
    // drop out of the draw.
    EXPECT_EQ(choose(twoMonths, "2026-01-15"), "c");  // d = 14: (14 × 7 + 3) mod 3 = 2
    EXPECT_EQ(selection(), (Json{{"date", "2026-01-15"}, {"id", "c"}}));
    EXPECT_EQ(choose(twoMonths, "2026-02-01"), "d");  // d = 31: 220 mod 2 = 0
    EXPECT_EQ(selection(), (Json{{"date", "2026-02-01"}, {"id", "d"}}));
}

TEST_F(DailyPictureTest, BeforeAnyReleaseAllActivePicturesCount) {
    const Catalogue january(
        {"2026-01-01"}, {picture("b", "2026-01-01"), picture("a", "2026-01-01"), picture("c", "2026-01-01")});
    // No batch is released yet on 2025-12-31, so the draw runs over all three January pictures.
    EXPECT_EQ(choose(january, "2025-12-31"), "c");  // d = -1: (-7 + 3) mod 3 taken non-negative = 2
}

TEST_F(DailyPictureTest, UndatedBatchesServeOnlyWhenNothingIsReleased) {
    const Catalogue mixed({"spring", "2026-01-01"},
                          {picture("s1", "spring"), picture("s2", "spring"), picture("j", "2026-01-01")});
    // Once a dated batch is out, the undated spring pictures are left out and j is the only
    // candidate.
    EXPECT_EQ(choose(mixed, "2026-01-02"), "j");
    const Catalogue undated({"spring"}, {picture("s1", "spring"), picture("s2", "spring")});
    EXPECT_EQ(choose(undated, "2026-01-02"), "s1");  // d = 1: 10 mod 2 = 0
}

TEST_F(DailyPictureTest, TheChoiceIsKeptAllDay) {
    EXPECT_EQ(choose(twoMonths, "2026-01-15"), "c");
    // Captured so the next call can be shown to write nothing.
    const std::int64_t revision = storage->revision();
    const Catalogue grown(
        {"2026-01-14", "2026-01-01"},
        {picture("z", "2026-01-14"), picture("a", "2026-01-01"), picture("c", "2026-01-01")});
    // The fresh draw here would be z, since (14 × 7 + 3) mod 1 = 0, but the stored choice for this
    // date wins.
    EXPECT_EQ(choose(grown, "2026-01-15"), "c");
    EXPECT_EQ(storage->revision(), revision) << "nothing is written for a remembered choice";
    // With d = 15 the only picture in the newest released batch, z, is drawn.
    EXPECT_EQ(choose(grown, "2026-01-16"), "z") << "a new day chooses again";
}

TEST_F(DailyPictureTest, RememberedPictureThatDisappearedIsChosenAgain) {
    storage->update("dailySelection", Json{{"date", "2026-01-15"}, {"id", "gone"}});
    // The stored id is missing from the catalogue, so the fresh draw runs and overwrites the
    // stored choice.
    EXPECT_EQ(choose(twoMonths, "2026-01-15"), "c");
    EXPECT_EQ(selection(), (Json{{"date", "2026-01-15"}, {"id", "c"}}));
}

TEST_F(DailyPictureTest, ReplacedDailyPictureFollowsItsNewVersionUnlessTouched) {
    const Catalogue replaced({"2026-01-10", "2026-01-01"},
                             {picture("c2", "2026-01-10", "c"), picture("a", "2026-01-01"),
                              picture("b", "2026-01-01"), picture("c", "2026-01-01")});
    const Catalogue replacedLater({"2026-01-20", "2026-01-01"},
                                  {picture("c2", "2026-01-20", "c"), picture("a", "2026-01-01"),
                                   picture("b", "2026-01-01"), picture("c", "2026-01-01")});
    // Any painted cell, any earlier finish, or finishing the daily picture today counts as
    // touching the old picture and keeps it.
    PictureProgress painted;
    painted.cellCount = 100;
    painted.cellsDone = 1;
    PictureProgress finished;
    finished.cellCount = 100;
    finished.timesFinished = 1;

    struct Case {
        const char* name;
        std::function<void(ProgressState&)> progressOf;
        const Catalogue* catalogue;
        std::string expected;
    };
    // Each case starts from a stored choice of c for today; c2 replaces c and is released by
    // 2026-01-10.
    const std::vector<Case> cases{
        {"untouched", [](ProgressState&) {}, &replaced, "c2"},
        {"painted a cell",
         [&](ProgressState& p) {
             p.byId.push_back({"c", painted});
         },
         &replaced, "c"},
        {"finished before",
         [&](ProgressState& p) {
             p.byId.push_back({"c", finished});
         },
         &replaced, "c"},
        {"daily done today", [](ProgressState& p) { p.dailyDoneOn = "2026-01-15"; }, &replaced, "c"},
        {"daily done yesterday", [](ProgressState& p) { p.dailyDoneOn = "2026-01-14"; }, &replaced, "c2"},
        // A replacement not yet released does not take over; the fresh choice runs instead.
        {"replacement unreleased", [](ProgressState&) {}, &replacedLater, "b"},
    };
    for (const Case& c : cases) {
        // Progress and the stored selection are reset for each case, so no case sees another's
        // state.
        progress = ProgressState();
        c.progressOf(progress);
        storage->update("dailySelection", Json{{"date", "2026-01-15"}, {"id", "c"}});
        EXPECT_EQ(choose(*c.catalogue, "2026-01-15"), c.expected) << c.name;
        // The stored id is rewritten whenever the answer changes, and matches it when it does not.
        EXPECT_EQ(selection(), (Json{{"date", "2026-01-15"}, {"id", c.expected}})) << c.name;
    }
}

TEST_F(DailyPictureTest, EmptyCatalogueHasNoDailyPicture) {
    try {
        // With no pictures at all the call throws StateError instead of returning a result.
        choose(Catalogue({}, {}), "2026-01-15");
        ADD_FAILURE() << "chose a picture from nothing";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "No pictures available");
    }
}

TEST_F(DailyPictureTest, SameDayAndCatalogueGiveTheSameChoiceEverywhere) {
    // A second, empty storage gives the same answer, so a first choice depends only on the day and
    // the catalogue.
    auto other = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>());
    for (const char* day : {"2026-01-03", "2026-02-17", "2027-06-30"}) {
        EXPECT_EQ(choose(twoMonths, day), chooseDailyPicture(*other, twoMonths, progress, day).id) << day;
    }
}

}  // namespace
}  // namespace tinterra

/*
 * Drives GameplayCounters through its public calls on a clock and day the tests set by hand, then
 * checks the rows drain returns, each an activity, measure, stage, control and value. Consent
 * gates all counting, open and start move an attempt through its stages, action and input feed
 * active time and stuck play, pause suspends both, and tick lets time-based measures be counted.
 * The remembered-day callbacks decide which return measure joins app_open. pictureActivity is
 * checked last against the names the counters accept.
 */
#include "analytics/gameplay_counters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/analytics_activities.h"
#include "catalogue/picture_meta.h"

namespace tinterra {
namespace {

using Json = nlohmann::ordered_json;

// Counters on a hand-driven clock and day, remembering the day in a variable.
class Counters : public ::testing::Test {
protected:
    // Milliseconds: the tests step it by 60'000 for a minute and 600'000 for ten minutes.
    std::int64_t now = 1'000'000;
    std::string today = "2026-03-08";
    std::optional<std::string> rememberedDay;
    int forgets = 0;
    GameplayCounters counters{GameplayCounters::Inputs{
        analyticsActivities(), analyticsPaintActivities(), [this] { return now; }, [this] { return today; },
        [this] { return rememberedDay; }, [this](const std::string& day) { rememberedDay = day; },
        [this] {
            rememberedDay.reset();
            ++forgets;
        }}};

    static constexpr const char* paint = "picture-chick-01";

    // Consent on, the app-open rows drained, an attempt opened and started.
    void startAttempt(const std::string& activity = paint) {
        counters.setConsent(true);
        counters.open(activity);
        counters.start();
        // Drains away the app_open row that turning consent on adds, so later drains hold only the
        // attempt's rows.
        counters.drain();
    }

    // "measure|stage|control" → value of every drained row of `activity`.
    std::map<std::string, std::int64_t> rowsOf(const std::vector<Json>& rows,
                                               const std::string& activity = paint) {
        // Rows of other activities are dropped, and a key that occurs twice keeps the later value.
        std::map<std::string, std::int64_t> values;
        for (const Json& row : rows)
            if (row["activity"] == activity)
                values[row["measure"].get<std::string>() + "|" + row["stage"].get<std::string>() + "|" +
                       row["control"].get<std::string>()] = row["value"].get<std::int64_t>();
        return values;
    }
};

TEST_F(Counters, ConsentOffCountsNothing) {
    counters.area("library");
    counters.open(paint);
    counters.start();
    counters.action(CountControl::draw);
    counters.progress();
    counters.complete();
    counters.replay(paint);
    counters.loadError();
    now += 60'000;
    counters.tick();
    EXPECT_TRUE(counters.drain().empty());
    EXPECT_EQ(counters.attemptStage(), CountStage::none);
    // Nothing was held back either: turning consent on starts from an empty table.
    counters.setConsent(true);
    const auto rows = counters.drain();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dump(),
              R"({"activity":"app","measure":"app_open","stage":"none","control":"none","value":1})");
}

TEST_F(Counters, AnAttemptMovesThroughItsStages) {
    counters.setConsent(true);
    counters.open(paint);
    EXPECT_EQ(counters.attemptStage(), CountStage::opened);
    counters.action(CountControl::draw);  // not started: no input
    counters.start();
    counters.action(CountControl::draw);
    counters.progress();
    counters.complete();
    // The leave row carries the completed stage the attempt had reached, and leave then takes the
    // attempt back to none.
    counters.leave();
    EXPECT_EQ(counters.attemptStage(), CountStage::none);
    // The first counted action yields both first_action and control_use; the draw before start
    // yields neither.
    EXPECT_EQ(rowsOf(counters.drain()), (std::map<std::string, std::int64_t>{
                                            {"activity_open|opened|none", 1},
                                            {"activity_start|started|none", 1},
                                            {"first_action|acted|none", 1},
                                            {"control_use|acted|draw", 1},
                                            {"progress|progressed|none", 1},
                                            {"activity_complete|completed|none", 1},
                                            {"activity_leave|completed|none", 1},
                                        }));
}

TEST_F(Counters, UnknownActivitiesAreNotCounted) {
    counters.setConsent(true);
    counters.drain();
    counters.area("settings");
    // Names absent from analyticsActivities are ignored, and opening one starts no attempt.
    counters.open("picture-my-own");
    counters.replay("paint-cute-huge");
    EXPECT_TRUE(counters.drain().empty());
    EXPECT_EQ(counters.attemptStage(), CountStage::none);
}

TEST_F(Counters, ValuesAreCappedAt1000) {
    counters.setConsent(true);
    counters.drain();
    // 1100 calls leave the value at the cap of 1000, while the replay row counts on its own.
    for (int i = 0; i < 1100; ++i) counters.area("library");
    counters.replay(paint);
    const auto rows = counters.drain();
    EXPECT_EQ(rowsOf(rows, "library")["area_open|none|none"], 1000);
    EXPECT_EQ(rowsOf(rows)["replay|none|none"], 1);
}

TEST_F(Counters, RowsExpireAfterTenMinutes) {
    counters.setConsent(true);
    counters.drain();
    counters.area("library");
    now += 600'000;
    counters.area("daily");  // exactly ten minutes later: the first row is still kept
    now += 1;
    counters.area("gallery");  // now it is older than ten minutes and goes
    counters.area("library");  // so this starts a new row
    const auto rows = counters.drain();
    std::vector<std::string> activities;
    for (const Json& row : rows) activities.push_back(row["activity"]);
    // drain returns rows in the order they were started: the expired library row was dropped, so
    // the new one comes after daily and gallery.
    EXPECT_EQ(activities, (std::vector<std::string>{"daily", "gallery", "library"}));

    // drain leaves out rows that expired since they were last touched.
    counters.area("library");
    now += 600'001;
    // The row last touched 600'001 ms ago is past the ten minutes, so drain drops it.
    EXPECT_TRUE(counters.drain().empty());
}

TEST_F(Counters, AtMost100RowsAndTheExistingOnesStillCount) {
    counters.setConsent(true);
    counters.drain();
    std::vector<std::string> activities(analyticsPaintActivities().begin(), analyticsPaintActivities().end());
    // Fills the table with 100 rows; the 101st activity finds no room and is not counted.
    for (std::size_t i = 0; i < 101; ++i) counters.replay(activities[i]);
    // Repeats of an existing row still add to it with the table full, so activities[0] reaches 2.
    counters.replay(activities[0]);
    counters.replay(activities[100]);
    const auto rows = counters.drain();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0]["activity"], activities[0]);
    EXPECT_EQ(rows[0]["value"], 2);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(),
                             [&](const Json& row) { return row["activity"] == activities[100]; }));
}

TEST_F(Counters, StuckPlayIsCountedOnceAfterFiveGesturesAnd45Seconds) {
    startAttempt();
    // Each press is two draw actions 50 ms apart, counted as one gesture, and moves the clock 5 s
    // in all, so five gestures end at 25 s.
    for (int press = 0; press < 5; ++press) {
        counters.action(CountControl::draw);
        now += 50;
        counters.action(CountControl::draw);  // less than 100 ms later: the same gesture
        now += 4'950;
    }
    // Five gestures in 25 s of active play: not yet.
    EXPECT_FALSE(rowsOf(counters.drain()).contains("inputs_without_progress|acted|none"));
    // Four input(false) calls 5 s apart, each followed by a tick, take active play from 25 s to 45
    // s, each time within 15 s of an input.
    for (int i = 0; i < 4; ++i) {
        counters.input(false);
        now += 5'000;
        counters.tick();
    }
    counters.tick();
    auto rows = rowsOf(counters.drain());
    EXPECT_EQ(rows["inputs_without_progress|acted|none"], 1);
    // Counted once until progress is made.
    for (int i = 0; i < 10; ++i) {
        counters.action(CountControl::draw);
        now += 10'000;
    }
    EXPECT_FALSE(rowsOf(counters.drain()).contains("inputs_without_progress|acted|none"));
}

TEST_F(Counters, FourGesturesOrProgressAreNotStuck) {
    struct Case {
        const char* name;
        int gestures;
        bool progressAfterEach;
    };
    // Four gestures 12 s apart reach 48 s of play, each within 15 s of the last input, yet stay
    // under five gestures; eight gestures each followed by progress are never without progress.
    const Case cases[] = {{"four gestures", 4, false}, {"progress each time", 8, true}};
    for (const Case& test : cases) {
        // A fresh counter per case, with no remembered day and no-op store and forget, so no
        // earlier gestures or rows carry over; it shares the fixture's clock, which keeps moving
        // forward.
        GameplayCounters fresh{GameplayCounters::Inputs{analyticsActivities(), analyticsPaintActivities(),
                                                        [this] { return now; }, [this] { return today; },
                                                        [] { return std::optional<std::string>(); },
                                                        [](const std::string&) {}, [] {}}};
        fresh.setConsent(true);
        fresh.open(paint);
        fresh.start();
        for (int i = 0; i < test.gestures; ++i) {
            fresh.action(CountControl::draw);
            if (test.progressAfterEach) fresh.progress();
            now += 12'000;
        }
        fresh.tick();
        EXPECT_FALSE(rowsOf(fresh.drain()).contains("inputs_without_progress|acted|none")) << test.name;
    }
}

TEST_F(Counters, ActiveTimeEnds15SecondsAfterTheLastInput) {
    startAttempt();
    counters.action(CountControl::draw);
    // Active time runs only until 15 s after the draw, so the 50 s that pass count as 15.
    now += 20'000;
    counters.tick();
    now += 30'000;
    counters.tick();
    EXPECT_EQ(rowsOf(counters.drain())["active_seconds|acted|none"], 15);
}

TEST_F(Counters, PausesStopActiveTimeAndInputs) {
    startAttempt();
    counters.action(CountControl::draw);
    now += 2'000;
    // Two seconds of active time so far; the print pause stops it and makes the save action below
    // count nothing.
    counters.pause("print", true);
    counters.action(CountControl::save);
    now += 10'000;
    counters.tick();
    counters.pause("lifecycle", true);
    // Pauses are kept per reason: lifting print leaves the lifecycle pause in force.
    counters.pause("print", false);
    counters.action(CountControl::draw);  // still paused by the lifecycle
    now += 10'000;
    counters.pause("lifecycle", false);
    now += 10'000;
    counters.tick();  // no input since the pause: nothing active
    counters.action(CountControl::draw);
    now += 3'000;
    counters.tick();
    auto rows = rowsOf(counters.drain());
    // 2 s before the print pause plus 3 s after the last draw; the 20 s around the pauses add
    // nothing.
    EXPECT_EQ(rows["active_seconds|acted|none"], 2 + 3);
    // The first draw and the draw after the pauses; the one during the lifecycle pause is ignored.
    EXPECT_EQ(rows["control_use|acted|draw"], 2);
    EXPECT_FALSE(rows.contains("control_use|acted|save"));
}

TEST_F(Counters, AppOpenAndReturnMeasures) {
    struct Case {
        std::optional<std::string> remembered;
        std::string today;
        std::optional<std::string> measure;
    };
    // Day gaps: none, one day, two and seven days within the week, eight days, and one day across
    // a year end; then three cases with no return row: a remembered day after today, a date that
    // does not exist and a word that is no date.
    const Case cases[] = {
        {std::nullopt, "2026-03-08", std::nullopt},
        {"2026-03-08", "2026-03-08", "return_same_day"},
        {"2026-03-07", "2026-03-08", "return_next_day"},
        {"2026-03-01", "2026-03-03", "return_within_week"},
        {"2026-03-01", "2026-03-08", "return_within_week"},
        {"2026-03-01", "2026-03-09", "return_later"},
        {"2025-12-31", "2026-01-01", "return_next_day"},
        {"2026-03-09", "2026-03-08", std::nullopt},
        {"2026-02-30", "2026-03-08", std::nullopt},
        {"yesterday", "2026-03-08", std::nullopt},
    };
    // The same counters serve every case: turning consent off at the end forgets the day, so
    // turning it on again counts app_open anew.
    for (const Case& test : cases) {
        rememberedDay = test.remembered;
        today = test.today;
        counters.setConsent(true);
        auto rows = counters.drain();
        ASSERT_GE(rows.size(), 1u);
        EXPECT_EQ(rows[0]["measure"], "app_open");
        if (test.measure) {
            ASSERT_EQ(rows.size(), 2u) << test.today;
            EXPECT_EQ(rows[1]["measure"], *test.measure) << test.remembered.value_or("none");
        } else {
            EXPECT_EQ(rows.size(), 1u) << test.remembered.value_or("none");
        }
        EXPECT_EQ(rememberedDay, test.today);
        counters.setConsent(false);
        EXPECT_FALSE(rememberedDay.has_value());
    }
}

TEST_F(Counters, ConsentOffAndOnAgainCountsAppOpenWithoutAReturn) {
    rememberedDay = "2026-03-07";
    counters.setConsent(true);
    // app_open plus return_next_day, the remembered day being one day before today.
    EXPECT_EQ(counters.drain().size(), 2u);
    counters.setConsent(true);  // no change: nothing counted again
    EXPECT_TRUE(counters.drain().empty());
    counters.setConsent(false);
    // Turning consent off calls the forget callback once, so the next consent has no day to return
    // from.
    EXPECT_EQ(forgets, 1);
    counters.setConsent(true);
    const auto rows = counters.drain();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["measure"], "app_open");
}

TEST_F(Counters, LoadErrorAndRetryCountAtTheAttemptStage) {
    startAttempt();
    counters.loadError();
    counters.retry();
    counters.leave();
    // After leave there is no attempt, so this load error is not counted and the value below stays
    // 1.
    counters.loadError();  // no attempt any more
    auto rows = rowsOf(counters.drain());
    EXPECT_EQ(rows["load_error|started|none"], 1);
    EXPECT_EQ(rows["retry|started|none"], 1);
    EXPECT_EQ(rows["activity_leave|started|none"], 1);
}

TEST(PictureActivity, ByBuiltInIdOrByCategoryAndSize) {
    struct Case {
        std::optional<PictureMeta> picture;
        std::string activity;
    };
    const auto meta = [](std::string id, std::string category, int width, int height) {
        PictureMeta picture;
        picture.id = std::move(id);
        picture.category = std::move(category);
        picture.width = width;
        picture.height = height;
        return picture;
    };
    // Ids in builtInPictureIds give picture-<id>; any other picture is named by category and size,
    // with an unlisted category as other and no picture as paint-other-small. In these cases the
    // longer side picks the size: 32 small, 33 and 64 regular, up to 200 medium, 256 large.
    const Case cases[] = {
        {meta("balloon-13-e32-v1", "cute", 32, 32), "picture-balloon-13-e32-v1"},
        {meta("p20261023-064", "games", 64, 64), "picture-p20261023-064"},
        {meta("p20261023-065", "games", 64, 64), "paint-games-regular"},
        {meta("mine", "dinosaurs", 200, 90), "paint-other-medium"},
        {meta("mine", "emoji", 32, 8), "paint-emoji-small"},
        {meta("mine", "tech", 33, 8), "paint-tech-regular"},
        {meta("mine", "tech", 127, 128), "paint-tech-medium"},
        {meta("mine", "tech", 10, 256), "paint-tech-large"},
        {std::nullopt, "paint-other-small"},
    };
    for (const Case& test : cases) {
        const std::string activity = pictureActivity(test.picture ? &*test.picture : nullptr);
        EXPECT_EQ(activity, test.activity);
        EXPECT_TRUE(analyticsActivities().contains(activity)) << activity;
    }
    EXPECT_EQ(builtInPictureIds().size(), 142u);
    EXPECT_EQ(analyticsPaintActivities().size(), 142u + 32u);
}

}  // namespace
}  // namespace tinterra

/*
 * Tests ProgressState on its own: its JSON form (key order, record order, and a round trip through
 * text), the error fromJson raises for each malformed field and each wrong JSON type, the totals
 * derived from its records, copyWith, and the record resumableEntry picks. Most cases start from
 * sampleState, change one thing, and compare either the result or the exact message thrown.
 */
#include "state/progress_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"
#include "progress_fixtures.h"

namespace tinterra {
namespace {

using testing::completeRecord;
using testing::messageOf;
using testing::startedRecord;

// Every field differs from its default, so a field lost in writing or reading breaks the equality
// checks. The one started record comes first, followed by two finished records that are not in
// alphabetical order.
ProgressState sampleState() {
    ProgressState state;
    PictureProgress finished = completeRecord(4);
    finished.timesFinished = 2;
    finished.bestStars = 3;
    PictureProgress alsoFinished = completeRecord(6);
    alsoFinished.timesFinished = 1;
    alsoFinished.bestStars = 1;
    // The order zebra, apple, mango is not sorted, so getting it back from toJson and from
    // finished() shows that byId keeps insertion order.
    state.byId = {{"zebra", startedRecord(9, 2)}, {"apple", finished}, {"mango", alsoFinished}};
    // lastPlayedId has to name a key of byId; a name that is not there is refused with "Unknown
    // last painting".
    state.lastPlayedId = "zebra";
    state.countDate = "2026-01-05";
    state.dailyDoneOn = "2026-01-04";
    state.paintedToday = 1;
    state.bonusStars = 2;
    state.streak = 2;
    // longestStreak is kept at or above streak, because fromJson refuses a state where it falls
    // below.
    state.longestStreak = 5;
    return state;
}

TEST(ProgressState, WritesKeysInOrderAndKeepsRecordOrder) {
    const ProgressState state = sampleState();
    const Json json = state.toJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // toJson writes keys in this fixed order, not alphabetically. countDate and dailyDoneOn are
    // set here, so they appear in the output too.
    EXPECT_EQ(keys, (std::vector<std::string>{"byId", "lastPlayedId", "paintedToday", "countDate",
                                              "bonusStars", "streak", "longestStreak", "dailyDoneOn"}));
    std::vector<std::string> ids;
    for (const auto& item : json["byId"].items()) ids.push_back(item.key());
    EXPECT_EQ(ids, (std::vector<std::string>{"zebra", "apple", "mango"}));

    // Through text, as the save file carries it.
    EXPECT_EQ(ProgressState::fromJson(Json::parse(json.dump())), state);
}

TEST(ProgressState, ReadsAnEmptyStateWithNullsAndAbsentDays) {
    // countDate and dailyDoneOn are absent and lastPlayedId is null, yet this must equal a default
    // ProgressState, so both absence and null read as the empty value.
    const Json json = Json::parse(
        R"({"byId":{},"lastPlayedId":null,"paintedToday":0,"bonusStars":0,"streak":0,"longestStreak":0})");
    EXPECT_EQ(ProgressState::fromJson(json), ProgressState{});
}

// Each case edits one field of a valid sample and expects a FormatError with that exact text. An
// error of any other type escapes messageOf and fails the test.
TEST(ProgressState, RefusesEachMalformedField) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        std::string message;
    };
    // The value is captured by copy, so each case owns its Json after set returns.
    const auto set = [](const char* key, Json value) {
        return [key, value](Json& json) { json[key] = value; };
    };
    const auto drop = [](const char* key) { return [key](Json& json) { json.erase(key); }; };
    // The first case shows that a bad record inside byId fails with the record's own message. The
    // painted-today case uses maxSafeInteger + 1, the first integer above the range that fromJson
    // accepts.
    const std::vector<Case> cases = {
        {"a broken record", [](Json& json) { json["byId"]["apple"]["lastScore"] = -1; },
         "Invalid progress lastScore"},
        {"last played id not among the records", set("lastPlayedId", "pear"), "Unknown last painting"},
        {"streak missing", drop("streak"), "Invalid streak"},
        {"streak negative", set("streak", -1), "Invalid streak"},
        {"longest streak as text", set("longestStreak", "5"), "Invalid longestStreak"},
        {"longest streak below streak",
         [](Json& json) {
             // Both values pass their own field checks; only the rule that longest must not be
             // below streak is broken, which gives a message different from "Invalid
             // longestStreak".
             json["streak"] = 4;
             json["longestStreak"] = 3;
         },
         "Invalid longest streak"},
        {"painted today above 2^53", set("paintedToday", maxSafeInteger + 1), "Invalid paintedToday"},
        {"count date of a missing leap day", set("countDate", "2025-02-29"), "Invalid countDate"},
        {"count date as number", set("countDate", 20260105), "Invalid countDate"},
        {"bonus stars missing", drop("bonusStars"), "Invalid bonusStars"},
        {"daily day malformed", set("dailyDoneOn", "2026-1-4"), "Invalid dailyDoneOn"},
    };
    for (const Case& c : cases) {
        // A fresh JSON for each case keeps one edit from leaking into the next.
        Json json = sampleState().toJson();
        c.edit(json);
        EXPECT_EQ(messageOf<FormatError>([&] { ProgressState::fromJson(json); }), c.message) << c.name;
    }

    Json leapDay = sampleState().toJson();
    // This is the counterpart of the missing leap day above: the 29th of February is kept in a
    // leap year, so the date check follows the calendar.
    leapDay["countDate"] = "2024-02-29";
    EXPECT_EQ(ProgressState::fromJson(leapDay).countDate, "2024-02-29");
}

// A wrong JSON type raises TypeError, not FormatError. This covers byId as an array or null,
// lastPlayedId as a number, a missing byId, and a document that is a bare string.
TEST(ProgressState, RefusesValuesOfTheWrongJsonType) {
    const std::vector<std::pair<const char*, Json>> cases = {
        {"byId", Json::array()}, {"byId", nullptr}, {"lastPlayedId", 3}};
    for (const auto& [key, value] : cases) {
        Json json = sampleState().toJson();
        json[key] = value;
        EXPECT_THROW(ProgressState::fromJson(json), TypeError) << key;
    }
    Json withoutRecords = sampleState().toJson();
    // A missing byId raises TypeError, whereas a missing streak raises FormatError.
    withoutRecords.erase("byId");
    EXPECT_THROW(ProgressState::fromJson(withoutRecords), TypeError);
    EXPECT_THROW(ProgressState::fromJson(Json("progress")), TypeError);
}

// totalStars adds bonusStars to every record's bestStars. finished() returns only the two finished
// records, in byId order.
TEST(ProgressState, CountsFinishedPicturesAndStars) {
    const ProgressState state = sampleState();
    EXPECT_EQ(state.totalStars(), 6);  // bonus 2 + best stars 3 + 1 + 0
    EXPECT_EQ(state.finishedCount(), 2);
    const auto finished = state.finished();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].first, "apple");
    EXPECT_EQ(finished[1].first, "mango");
    // of returns a pointer into the state, or null for an id that is not in byId.
    EXPECT_NE(state.of("zebra"), nullptr);
    EXPECT_EQ(state.of("pear"), nullptr);
}

TEST(ProgressState, CopyNeverClearsAField) {
    const ProgressState state = sampleState();
    // Fields left out of the designated initializer keep their current values, so copyWith can
    // change fields but never empty one. The source state stays untouched.
    const ProgressState copy = state.copyWith({.streak = 3, .dailyDoneOn = "2026-01-05"});
    EXPECT_EQ(copy.streak, 3);
    EXPECT_EQ(copy.dailyDoneOn, "2026-01-05");
    EXPECT_EQ(copy.lastPlayedId, "zebra");
    EXPECT_EQ(copy.byId, state.byId);
    EXPECT_EQ(state.streak, 2);
}

// resumableEntry returns the last played record when it is started and incomplete; otherwise it
// returns the latest such record in byId order. A record with no painted cells and no elapsed time
// still counts as started if it has a mistake or a used bucket.
TEST(ProgressState, ResumesTheLastPlayedOrLatestStartedRun) {
    PictureProgress untouched = startedRecord(5, 0);  // reset for a replay, nothing done since
    untouched.elapsedMs = 0;
    PictureProgress oneMistake = startedRecord(5, 0);
    oneMistake.elapsedMs = 0;
    oneMistake.mistakes = 1;
    PictureProgress bucketUsed = startedRecord(5, 0);
    bucketUsed.elapsedMs = 0;
    bucketUsed.bucketsLeft = 2;

    struct Case {
        const char* name;
        ProgressEntries byId;
        std::optional<std::string> lastPlayed;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"nothing stored", {}, std::nullopt, std::nullopt},
        {"untouched and complete records", {{"a", untouched}, {"b", completeRecord(4)}}, "b", std::nullopt},
        {"last played wins", {{"a", startedRecord(5, 1)}, {"b", startedRecord(5, 2)}}, "a", "a"},
        {"latest resumable when last played is finished",
         {{"a", startedRecord(5, 1)}, {"b", startedRecord(5, 2)}, {"c", completeRecord(3)}},
         "c",
         "b"},
        {"a mistake counts as started", {{"a", oneMistake}, {"b", untouched}}, "b", "a"},
        {"a used bucket counts as started", {{"a", bucketUsed}, {"b", untouched}}, std::nullopt, "a"},
    };
    for (const Case& c : cases) {
        ProgressState state;
        state.byId = c.byId;
        state.lastPlayedId = c.lastPlayed;
        const auto entry = state.resumableEntry();
        // The entry is reduced to its id so that "no entry" and an id can be compared against the
        // same optional.
        EXPECT_EQ(entry ? std::optional<std::string>(entry->first) : std::nullopt, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tinterra

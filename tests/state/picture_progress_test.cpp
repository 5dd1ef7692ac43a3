/*
 * Tests the per-picture progress record: its JSON form, the checks fromJson makes on each field
 * and the order it makes them in, and copyWith. fromJson refuses a malformed value with a
 * FormatError naming the field, and a value of the wrong JSON type with a TypeError. Masks pass
 * through the mask codec, so a broken mask text brings the codec's own message.
 */
#include "state/picture_progress.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"
#include "progress_fixtures.h"
#include "state/mask_codec.h"

namespace tinterra {
namespace {

// A valid record of a 4-cell picture on a 5-cell grid (one empty cell), two cells painted.
Json validRecordJson() {
    // painted has one 1 per painted cell, so cellsDone is 2; both masks have 5 cells for a
    // cellCount of 4.
    PictureProgress record;
    record.painted = Mask({1, 0, 1, 0, 0});
    // wrong holds 255 in every cell but the second, which holds 3; a 36 there is refused below.
    record.wrong = Mask({255, 3, 255, 255, 255});
    record.cellCount = 4;
    record.cellsDone = 2;
    record.score = 20;
    record.combo = 2;
    record.mistakes = 1;
    record.bucketsLeft = 2;
    record.elapsedMs = 4000;
    record.selected = 3;
    record.viewScale = 24.5;
    record.viewOffsetX = -10;
    record.viewOffsetY = 3.25;
    record.fingerprint = "abc";
    record.runId = "1-1";
    return record.toJson();
}

TEST(PictureProgress, WritesTheKeysInOrderAndReadsThemBack) {
    const Json json = validRecordJson();
    std::vector<std::string> keys;
    // Collects the keys in the order the object holds them, so the test checks writing order and
    // not just content.
    for (const auto& item : json.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "painted",     "wrong",         "score",     "combo",         "mistakes",   "bucketsLeft",
        "elapsedMs",   "selected",      "cellsDone", "cellCount",     "viewScale",  "viewOffsetX",
        "viewOffsetY", "fingerprint",   "runId",     "finishedRunId", "bestStars",  "bestTimeMs",
        "bestScore",   "timesFinished", "lastStars", "lastMistakes",  "lastTimeMs", "lastScore"};
    EXPECT_EQ(keys, expected);
    // Unset optional fields are written as null rather than left out.
    EXPECT_TRUE(json["finishedRunId"].is_null());
    EXPECT_TRUE(json["bestTimeMs"].is_null());

    const PictureProgress read = PictureProgress::fromJson(json);
    // Reading and writing again gives identical JSON, so no field is lost or reformatted.
    EXPECT_EQ(read.toJson(), json);
    EXPECT_EQ(read.painted, Mask({1, 0, 1, 0, 0}));
    EXPECT_EQ(read.viewOffsetX, -10.0);  // integers read as reals
}

TEST(PictureProgress, AcceptsLimitsAndAbsentOptionalKeys) {
    Json json = validRecordJson();
    json.erase("bestTimeMs");
    json.erase("viewScale");
    json.erase("fingerprint");
    // score may reach maxSafeInteger, bestStars 3 and selected 35, and unknown keys are ignored.
    json["score"] = maxSafeInteger;
    json["bestStars"] = 3;
    json["selected"] = 35;
    json["extra"] = "ignored";
    const PictureProgress read = PictureProgress::fromJson(json);
    EXPECT_FALSE(read.bestTimeMs.has_value());
    EXPECT_FALSE(read.viewScale.has_value());
    EXPECT_FALSE(read.fingerprint.has_value());
    EXPECT_EQ(read.score, maxSafeInteger);

    json["bestTimeMs"] = 0;
    // Zero is a valid best time, distinct from an absent one.
    EXPECT_EQ(PictureProgress::fromJson(json).bestTimeMs, 0);
}

TEST(PictureProgress, RefusesEachMalformedField) {
    using Edit = std::function<void(Json&)>;
    struct Case {
        const char* name;
        Edit edit;
        std::string message;
    };
    // set and drop build edits that change or remove one key of a valid record.
    const auto set = [](const char* key, Json value) {
        return [key, value](Json& json) { json[key] = value; };
    };
    const auto drop = [](const char* key) { return [key](Json& json) { json.erase(key); }; };
    // Each case breaks one field; cellCount 4.0 is refused though its value is whole, since it is
    // a JSON real, a 2 in painted and a 36 in wrong are refused, and cellsDone must equal the
    // painted cells while the masks must agree in length with each other and with cellCount.
    const std::vector<Case> cases = {
        {"broken painted mask", set("painted", "rle1:AAAA"), "Invalid empty mask run"},
        {"cellCount missing", drop("cellCount"), "Invalid progress cellCount"},
        {"cellCount over the limit", set("cellCount", 1'048'577), "Invalid progress cellCount"},
        {"cellCount as real", set("cellCount", 4.0), "Invalid progress cellCount"},
        {"cellsDone above cellCount", set("cellsDone", 5), "Invalid progress cellsDone"},
        {"cellsDone negative", set("cellsDone", -1), "Invalid progress cellsDone"},
        {"cellsDone not matching the painted cells", set("cellsDone", 3), "Invalid progress mask"},
        {"masks of different lengths", set("wrong", encodeMask(Mask({255, 255, 255, 255}))),
         "Invalid progress mask"},
        {"masks shorter than cellCount",
         [](Json& json) {
             // Both masks have three cells while cellCount is 4, so they agree with each other but
             // not with the count.
             json["painted"] = encodeMask(Mask({1, 1, 0}));
             json["wrong"] = encodeMask(Mask({255, 255, 255}));
         },
         "Invalid progress mask"},
        {"painted byte 2", set("painted", encodeMask(Mask({1, 0, 2, 0, 0}))), "Invalid progress mask"},
        {"wrong byte 36", set("wrong", encodeMask(Mask({255, 36, 255, 255, 255}))), "Invalid progress mask"},
        {"best time negative", set("bestTimeMs", -5), "Invalid best time"},
        {"best time as text", set("bestTimeMs", "5"), "Invalid best time"},
        {"score above 2^53", set("score", maxSafeInteger + 1), "Invalid progress score"},
        {"combo negative", set("combo", -1), "Invalid progress combo"},
        {"mistakes missing", drop("mistakes"), "Invalid progress mistakes"},
        {"four buckets", set("bucketsLeft", 4), "Invalid progress bucketsLeft"},
        {"elapsed as real", set("elapsedMs", 1.5), "Invalid progress elapsedMs"},
        {"palette index 36", set("selected", 36), "Invalid progress selected"},
        {"zero zoom", set("viewScale", 0), "Invalid progress viewScale"},
        {"negative zoom", set("viewScale", -2.0), "Invalid progress viewScale"},
        {"pan as text", set("viewOffsetX", "1"), "Invalid progress viewOffsetX"},
        {"infinite pan", set("viewOffsetY", std::numeric_limits<double>::infinity()),
         "Invalid progress viewOffsetY"},
        {"best stars 4", set("bestStars", 4), "Invalid progress bestStars"},
        {"best score negative", set("bestScore", -1), "Invalid progress bestScore"},
        {"times finished missing", drop("timesFinished"), "Invalid progress timesFinished"},
        {"last stars 4", set("lastStars", 4), "Invalid progress lastStars"},
        {"last mistakes as text", set("lastMistakes", "0"), "Invalid progress lastMistakes"},
        {"last time negative", set("lastTimeMs", -1), "Invalid progress lastTimeMs"},
        {"last score missing", drop("lastScore"), "Invalid progress lastScore"},
    };
    for (const Case& c : cases) {
        Json json = validRecordJson();
        // Each case starts from a fresh valid record, so only its own edit is wrong.
        c.edit(json);
        EXPECT_EQ(testing::messageOf<FormatError>([&] { PictureProgress::fromJson(json); }), c.message)
            << c.name;
    }
}

TEST(PictureProgress, ChecksInTheDocumentedOrder) {
    // Both cellsDone and score are wrong: the earlier check speaks.
    Json json = validRecordJson();
    // 9 exceeds cellCount 4 and -1 is a negative score; the message must name cellsDone.
    json["cellsDone"] = 9;
    json["score"] = -1;
    EXPECT_EQ(testing::messageOf<FormatError>([&] { PictureProgress::fromJson(json); }),
              "Invalid progress cellsDone");
}

TEST(PictureProgress, RefusesValuesOfTheWrongJsonType) {
    const std::vector<std::pair<const char*, Json>> cases = {{"painted", 5},
                                                             {"wrong", nullptr},
                                                             {"fingerprint", 1},
                                                             {"runId", true},
                                                             {"finishedRunId", Json::array()}};
    for (const auto& [key, value] : cases) {
        Json json = validRecordJson();
        json[key] = value;
        // Wrong JSON types give TypeError, unlike out-of-range values, which give FormatError.
        EXPECT_THROW(PictureProgress::fromJson(json), TypeError) << key;
    }
    Json withoutMask = validRecordJson();
    withoutMask.erase("painted");
    // A missing painted key is a TypeError too, while a missing cellCount is a FormatError.
    EXPECT_THROW(PictureProgress::fromJson(withoutMask), TypeError);
    // An array in place of the object is refused as a whole.
    EXPECT_THROW(PictureProgress::fromJson(Json::array()), TypeError);
}

TEST(PictureProgress, CopyReplacesOnlyWhatIsGiven) {
    PictureProgress record = testing::startedRecord(4, 1);
    record.viewScale = 12;
    record.viewOffsetX = 1;
    record.bestTimeMs = 900;

    // With no options copyWith keeps every field, so the copy equals the original.
    const PictureProgress same = record.copyWith(record.painted, record.wrong);
    EXPECT_EQ(same, record);

    // Options given by name replace only those fields; bestTimeMs and viewScale carry over.
    const PictureProgress changed =
        record.copyWith(Mask({1, 1, 0, 0}), record.wrong, {.score = 99, .cellsDone = 2, .runId = "run-2"});
    EXPECT_EQ(changed.score, 99);
    EXPECT_EQ(changed.cellsDone, 2);
    EXPECT_EQ(changed.runId, "run-2");
    EXPECT_EQ(changed.bestTimeMs, 900);
    EXPECT_EQ(changed.viewScale, 12);
    EXPECT_EQ(changed.painted, Mask({1, 1, 0, 0}));
    EXPECT_EQ(record.painted, Mask({1, 0, 0, 0}));  // the original is untouched

    // resetView clears viewScale and both offsets while the picture's own fields stay.
    const PictureProgress reset = record.copyWith(record.painted, record.wrong, {.resetView = true});
    EXPECT_FALSE(reset.viewScale || reset.viewOffsetX || reset.viewOffsetY);
    EXPECT_EQ(reset.cellCount, record.cellCount);
    EXPECT_EQ(reset.fingerprint, record.fingerprint);
}

}  // namespace
}  // namespace tinterra

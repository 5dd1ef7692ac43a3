/*
 * Tests PictureMeta parsing and difficulty, and Catalogue's queries over a list of batch ids and
 * records. A Catalogue follows replacesId links so that only the end of each chain stays active,
 * and it rejects cycles at construction. It builds its views (newest batch, search, categories,
 * trending tags, animated) from the active pictures. The helpers build complete records whose
 * fields a test then bends. The identity label and title functions leave search to the tags and
 * stored titles.
 */
#include "catalogue/catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/errors.h"

namespace tinterra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives every required field a value, so the record's toJson is complete and a test can break one
// key at a time.
PictureMeta picture(std::string id, std::string batch = "b1", std::optional<std::string> replaces = {}) {
    PictureMeta meta;
    meta.id = std::move(id);
    meta.batchId = std::move(batch);
    meta.title = "Title " + meta.id;
    meta.category = "cute";
    meta.width = 16;
    meta.height = 16;
    meta.colours = 2;
    meta.cells = 10;
    meta.frames = 1;
    meta.par = 60;
    meta.replacesId = std::move(replaces);
    return meta;
}

// Dimensions decide difficulty, so sized is how tests choose easy, medium or hard.
PictureMeta sized(std::string id, std::int64_t width, std::int64_t height) {
    PictureMeta meta = picture(std::move(id));
    meta.width = width;
    meta.height = height;
    return meta;
}

std::vector<std::string> ids(const std::vector<PictureMeta>& records) {
    std::vector<std::string> out;
    for (const PictureMeta& record : records) out.push_back(record.id);
    return out;
}

const Catalogue::TagLabel noLabel = [](const std::string& tag) { return tag; };
const Catalogue::TitleOf noTitle = [](const std::string&, const std::string& title) { return title; };

TEST(PictureMetaTest, ReadsEveryKeyAndIgnoresOthers) {
    const Json json = Json::parse(R"({"id":"cat","title":"Cat","category":"cute","tags":["pet","fur"],
        "width":20,"height":30,"colours":5,"cells":400,"frames":2,"fps":4,"animated":true,"par":90,
        "replacesId":"kitten","extra":{"x":1}})");
    // The batch id comes from the first argument, not from the JSON, which has no batch key. The
    // "extra" key is ignored, and the last check proves that toJson and fromJson round-trip.
    const PictureMeta meta = PictureMeta::fromJson("2026-01-01", json);
    EXPECT_EQ(meta.id, "cat");
    EXPECT_EQ(meta.batchId, "2026-01-01");
    EXPECT_EQ(meta.title, "Cat");
    EXPECT_EQ(meta.category, "cute");
    EXPECT_THAT(meta.tags, ElementsAre("pet", "fur"));
    EXPECT_EQ(meta.width, 20);
    EXPECT_EQ(meta.height, 30);
    EXPECT_EQ(meta.colours, 5);
    EXPECT_EQ(meta.cells, 400);
    EXPECT_EQ(meta.frames, 2);
    EXPECT_EQ(meta.fps, 4);
    EXPECT_TRUE(meta.animated);
    EXPECT_EQ(meta.par, 90);
    EXPECT_EQ(meta.replacesId, "kitten");
    EXPECT_EQ(PictureMeta::fromJson("2026-01-01", meta.toJson()), meta);
}

TEST(PictureMetaTest, ReplacesIdMayBeNullOrAbsent) {
    Json json = picture("a").toJson();
    json["replacesId"] = nullptr;
    EXPECT_EQ(PictureMeta::fromJson("b", json).replacesId, std::nullopt);
    json.erase("replacesId");
    EXPECT_EQ(PictureMeta::fromJson("b", json).replacesId, std::nullopt);
}

TEST(PictureMetaTest, MissingOrMistypedValuesAreTypeErrors) {
    // Each pair puts a wrong type into one key of a complete record. Numbers must be true
    // integers, so 1.5 and even 2.0 fail. Strings of digits and booleans also fail, and for width
    // so does a value beyond the signed 64-bit range.
    const std::vector<std::pair<std::string, Json>> broken{
        {"id", 5},
        {"title", nullptr},
        {"category", Json::array()},
        {"tags", "pet"},
        {"tags", {1, 2}},
        {"width", 1.5},
        {"height", "9"},
        {"colours", true},
        {"cells", nullptr},
        {"frames", 2.0},
        {"fps", "1"},
        {"animated", 1},
        {"par", Json::object()},
        {"replacesId", 7},
        {"width", 18446744073709551615ULL},
    };
    for (const auto& [key, value] : broken) {
        Json json = picture("a").toJson();
        json[key] = value;
        EXPECT_THROW(PictureMeta::fromJson("b", json), TypeError) << key << " = " << value.dump();
    }
    // Every key except replacesId is required, so dropping any one of them fails.
    for (const char* key : {"id", "title", "category", "tags", "width", "height", "colours", "cells",
                            "frames", "fps", "animated", "par"}) {
        Json json = picture("a").toJson();
        json.erase(key);
        EXPECT_THROW(PictureMeta::fromJson("b", json), TypeError) << "missing " << key;
    }
    // A JSON array in place of an object also fails with TypeError.
    EXPECT_THROW(PictureMeta::fromJson("b", Json::array()), TypeError);
}

TEST(PictureMetaTest, DifficultyFollowsTheLongerSide) {
    struct Case {
        std::int64_t width, height;
        std::optional<std::string> tag;
        bool easy;
    };
    // As far as these cases pin it down, a longer side of 32 is easy, 40 to 127 has no tag, 128 to
    // 255 is medium and 256 or more is hard. Only easy pictures report isEasy.
    for (const Case& c : std::vector<Case>{{32, 32, "easy", true},
                                           {32, 40, std::nullopt, false},
                                           {127, 1, std::nullopt, false},
                                           {128, 20, "medium", false},
                                           {20, 255, "medium", false},
                                           {256, 256, "hard", false},
                                           {1, 512, "hard", false}}) {
        const PictureMeta meta = sized("p", c.width, c.height);
        EXPECT_EQ(meta.difficultyTag(), c.tag) << c.width << "x" << c.height;
        EXPECT_EQ(meta.isEasy(), c.easy) << c.width << "x" << c.height;
    }
}

TEST(CatalogueTest, ReplacementChainLeavesOnlyTheLastActive) {
    // A is replaced by B and B by C. activeReplacementFor walks the chain to C from either A or B,
    // and gives null for C itself and for unknown ids. find still returns superseded records.
    const Catalogue catalogue({"b1"}, {picture("A"), picture("B", "b1", "A"), picture("C", "b1", "B")});
    EXPECT_THAT(ids(catalogue.activePictures()), ElementsAre("C"));
    ASSERT_NE(catalogue.activeReplacementFor("A"), nullptr);
    EXPECT_EQ(catalogue.activeReplacementFor("A")->id, "C");
    EXPECT_EQ(catalogue.activeReplacementFor("B")->id, "C");
    EXPECT_EQ(catalogue.activeReplacementFor("C"), nullptr);
    EXPECT_EQ(catalogue.activeReplacementFor("unknown"), nullptr);
    ASSERT_NE(catalogue.find("A"), nullptr);
    EXPECT_EQ(catalogue.find("A")->id, "A");
    EXPECT_EQ(catalogue.find("nope"), nullptr);
}

TEST(CatalogueTest, ReplacingAnUnknownIdKeepsThePictureActive) {
    // "ghost" never appears as a record, yet it counts as superseded and maps to A, while A stays
    // active.
    const Catalogue catalogue({"b1"}, {picture("A", "b1", "ghost")});
    EXPECT_THAT(ids(catalogue.activePictures()), ElementsAre("A"));
    EXPECT_TRUE(catalogue.isSuperseded("ghost"));
    EXPECT_EQ(catalogue.activeReplacementFor("ghost")->id, "A");
}

TEST(CatalogueTest, CyclesFailConstruction) {
    // The cases are a two-record loop, a record replacing itself, and a three-record loop behind
    // an unrelated record. Each must throw FormatError.
    const std::vector<std::vector<PictureMeta>> cyclic{
        {picture("A", "b1", "B"), picture("B", "b1", "A")},
        {picture("A", "b1", "A")},
        {picture("X"), picture("A", "b1", "B"), picture("B", "b1", "C"), picture("C", "b1", "A")},
    };
    for (const auto& records : cyclic) {
        try {
            Catalogue({"b1"}, records);
            ADD_FAILURE() << "built a catalogue with a cycle starting at " << records.back().id;
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Cyclic picture replacement");
        }
    }
    // Two records replacing the same picture form no cycle.
    EXPECT_NO_THROW(Catalogue({"b1"}, {picture("A"), picture("B", "b1", "A"), picture("C", "b1", "A")}));
}

TEST(CatalogueTest, LaterDuplicateWinsInFind) {
    PictureMeta second = picture("A", "b2");
    second.title = "Second";
    // Both records have id A, and find returns the second one, which is in b2.
    const Catalogue catalogue({"b2", "b1"}, {picture("A", "b1"), second});
    EXPECT_EQ(catalogue.find("A")->title, "Second");
}

TEST(CatalogueTest, FullySupersededBatchIsSkippedByNewest) {
    // b3 holds only "new", which "fix" in b1 replaces, so b3 has no active picture and drops out
    // of activeBatchIds. newest then takes b2, the first batch left. An empty catalogue has no
    // newest pictures.
    const Catalogue catalogue({"b3", "b2", "b1"}, {picture("new", "b3"), picture("mid", "b2"),
                                                   picture("old", "b1"), picture("fix", "b1", "new")});
    EXPECT_THAT(catalogue.activeBatchIds(), ElementsAre("b2", "b1"));
    EXPECT_THAT(ids(catalogue.newest()), ElementsAre("mid"));
    EXPECT_THAT(ids(Catalogue({}, {}).newest()), IsEmpty());
}

TEST(CatalogueTest, SearchNormalisesTheQuery) {
    PictureMeta cat = picture("cat");
    cat.tags = {"kitten", "medium"};
    cat.title = "Sleepy Cat";
    PictureMeta big = sized("big", 200, 100);
    big.title = "Castle";
    PictureMeta fox = picture("fox");
    fox.tags = {"wild"};
    fox.title = "Fox";
    const Catalogue catalogue({"b1"}, {cat, big, fox});
    const Catalogue::TagLabel label = [](const std::string& tag) {
        return tag == "wild" ? std::string("Wildnis") : tag;
    };
    const Catalogue::TitleOf title = [](const std::string& id, const std::string& t) {
        return id == "fox" ? std::string("Renard") : t;
    };
    struct Case {
        std::string query;
        std::vector<std::string> expected;
    };
    // Queries are trimmed, lower-cased and stripped of '#' anywhere in them. They are matched
    // against tag labels and titles as the label and title functions give them, and part of a
    // title is enough ("cas" finds Castle). Difficulty words match a picture's size, not a written
    // tag: cat is tagged medium but is 16 by 16, so "medium" finds only the 200 by 100 castle and
    // "#Easy" finds both 16 by 16 pictures. Blank queries and a lone '#' match nothing, and
    // results keep catalogue order.
    for (const Case& c : std::vector<Case>{
             {"  #KITTEN ", {"cat"}},
             {"kit#ten", {"cat"}},
             {"medium", {"big"}},  // difficulty, not the tag word
             {"#Easy", {"cat", "fox"}},
             {"wildnis", {"fox"}},
             {"RENARD", {"fox"}},
             {"cas", {"big"}},
             {"sleepy", {"cat"}},
             {"   ", {}},
             {"#", {}},
             {"zebra", {}},
         }) {
        EXPECT_EQ(ids(catalogue.search(c.query, label, title)), c.expected) << "query '" << c.query << "'";
    }
}

TEST(CatalogueTest, SearchLowerCasesBeyondAscii) {
    PictureMeta record = picture("e");
    record.title = "ÉCLAIR";
    const Catalogue catalogue({"b1"}, {record});
    // An upper-case É in the title matches a lower-case é in the query, so case folding goes
    // beyond ASCII.
    EXPECT_THAT(ids(catalogue.search("éclair", noLabel, noTitle)), ElementsAre("e"));
}

TEST(CatalogueTest, SearchSkipsSupersededPictures) {
    PictureMeta old = picture("old");
    old.tags = {"robot"};
    // "old" is tagged robot but is replaced by "new", so search finds nothing.
    const Catalogue catalogue({"b1"}, {old, picture("new", "b1", "old")});
    EXPECT_THAT(catalogue.search("robot", noLabel, noTitle), IsEmpty());
}

TEST(CatalogueTest, CategoriesPutKnownWordsFirst) {
    PictureMeta zoo = picture("z");
    zoo.category = "zoo";
    PictureMeta emoji = picture("e");
    emoji.category = "emoji";
    PictureMeta art = picture("a");
    art.category = "art";
    // The records come in the order zoo, cute, emoji, art, yet categories lists cute, emoji and
    // art first and the unknown zoo after them. inCategory keeps record order and gives nothing
    // for an unused category.
    const Catalogue catalogue({"b1"}, {zoo, picture("c"), emoji, art, picture("c2")});
    EXPECT_THAT(catalogue.categories(), ElementsAre("cute", "emoji", "art", "zoo"));
    EXPECT_THAT(ids(catalogue.inCategory("cute")), ElementsAre("c", "c2"));
    EXPECT_THAT(catalogue.inCategory("tech"), IsEmpty());
}

TEST(CatalogueTest, TrendingTagsCountPicturesOnce) {
    auto tagged = [](std::string id, std::vector<std::string> tags, std::int64_t side = 64) {
        PictureMeta meta = sized(std::move(id), side, side);
        meta.tags = std::move(tags);
        return meta;
    };
    // apple and zebra are on three pictures each and sort by name; picture 1's second zebra counts
    // once. cow is on two pictures and dog on one. easy and hard come from the sizes 16 and 300.
    // The expected order puts hard last rather than beside cow, although picture 2 also writes
    // hard as a tag.
    const Catalogue catalogue(
        {"b1"},
        {tagged("1", {"zebra", "apple", "zebra"}), tagged("2", {"zebra", "apple", "hard"}),
         tagged("3", {"zebra", "apple", "cow"}), tagged("4", {"cow"}, 16), tagged("5", {"dog"}, 300)});
    EXPECT_THAT(catalogue.trendingTags(), ElementsAre("apple", "zebra", "cow", "dog", "easy", "hard"));
}

TEST(CatalogueTest, AnimatedKeepsActiveOrder) {
    PictureMeta a = picture("a");
    a.animated = true;
    PictureMeta c = picture("c");
    c.animated = true;
    // c is animated but is replaced by d, so only a remains. animated keeps the order of the
    // active records.
    const Catalogue catalogue({"b1"}, {a, picture("b"), c, picture("d", "b1", "c")});
    EXPECT_THAT(ids(catalogue.animated()), ElementsAre("a"));
}

}  // namespace
}  // namespace tinterra

/*
 * Unit tests of the content rules: id safety, base-URL normalising, asset paths, manifest and
 * batch validation, picture record bounds, decoding into a Catalogue, saved-content encoding,
 * matching pix text to its record, and thumbnail checks. Most rules throw FormatError with a fixed
 * message. formatErrorOf turns that into a string, so each table case compares one message, and ""
 * means the input was accepted. Records come from samplePicture and batchJson and are then changed
 * one field at a time.
 */
#include "catalogue/content_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "content_fixtures.h"
#include "pixfmt/parser.h"
#include "platform/errors.h"
#include "support/hostile_images.h"

namespace tinterra::content {
namespace {

using ::testing::ElementsAre;
using tinterra::testing::batchJson;
using tinterra::testing::pngOf;
using tinterra::testing::samplePicture;

// Runs `action` and returns the message of the FormatError it throws ("" when none).
std::string formatErrorOf(const std::function<void()>& action) {
    // Only FormatError is caught. Any other exception escapes and fails the test, so ArgumentError
    // and PixFormatException are checked separately.
    try {
        action();
    } catch (const FormatError& error) {
        return error.what();
    }
    return "";
}

// Ids name folders and files of the local copies, which must work on Windows too.
TEST(ContentRulesTest, ContentIdRule) {
    // Per the table, letters, digits, '_' and '-' are allowed, but '_' and '-' may not come first.
    // Up to 128 characters pass and 129 fail. CON, PRN, AUX, NUL and COM or LPT with digits 0 to 9
    // are rejected in any letter case, while longer words that start with them, such as "console"
    // or "com10", pass.
    struct Case {
        std::string id;
        bool safe;
    };
    const std::vector<Case> cases{
        {"a", true},
        {"Z9", true},
        {"2026-01-01", true},
        {"a_b-c", true},
        {std::string(128, 'x'), true},
        {"console", true},
        {"com10", true},
        {"lpt", true},
        {"nul-1", true},
        {"auxiliary", true},
        {"", false},
        {"_a", false},
        {"-a", false},
        {"a/b", false},
        {"..", false},
        {"a.b", false},
        {"a b", false},
        {"é", false},
        {std::string(129, 'x'), false},
        {"a\nb", false},
        {"a\\b", false},
        {"CON", false},
        {"con", false},
        {"Con", false},
        {"PRN", false},
        {"aux", false},
        {"NuL", false},
        {"COM1", false},
        {"com9", false},
        {"COM0", false},
        {"lpt0", false},
        {"LPT1", false},
        {"lpt5", false},
        {"Lpt9", false},
        {"con.txt", false},  // an extension does not help on Windows, and "." is no id character
    };
    for (const Case& c : cases) EXPECT_EQ(safeContentId(c.id), c.safe) << c.id;
}

// Ids that differ only by letter case name the same folder on Windows and macOS.
TEST(ContentRulesTest, IdsMustDifferInMoreThanLetterCase) {
    // b1 and B1 differ only in case, so the second manifest entry is rejected.
    EXPECT_EQ(formatErrorOf([] {
                  checkManifest(Json::parse(
                      R"({"version":1,"batches":[{"id":"b1","count":0},{"id":"B1","count":0}]})"));
              }),
              "Invalid manifest batch");
    const PictureMeta cat = samplePicture("cat", "b1").meta;
    const PictureMeta bigCat = samplePicture("Cat", "b1").meta;
    const PictureMeta otherCat = samplePicture("CAT", "b2").meta;
    // Within one batch, "cat" and "Cat" clash.
    EXPECT_EQ(formatErrorOf([&] {
                  decodeContent(Json::parse(R"({"version":1,"batches":[{"id":"b1","count":2}]})"),
                                {{"b1", batchJson("b1", {cat, bigCat})}});
              }),
              "Invalid picture metadata");
    // The same case-only clash is caught across batches, for "cat" in b1 and "CAT" in b2.
    EXPECT_EQ(formatErrorOf([&] {
                  decodeContent(
                      Json::parse(R"({"version":1,"batches":[{"id":"b1","count":1},{"id":"b2","count":1}]})"),
                      {{"b1", batchJson("b1", {cat})}, {"b2", batchJson("b2", {otherCat})}});
              }),
              "Invalid picture metadata");

    // Content ids are also compared with the shipped ids. "Star" clashes with shipped "star",
    // while exactly "star" is allowed and replaces the shipped record.
    const Catalogue shipped({"s"}, {samplePicture("star", "s").meta});
    EXPECT_EQ(formatErrorOf([&] {
                  checkIdsAgainstShipped(Catalogue({"b1"}, {samplePicture("Star", "b1").meta}), shipped);
              }),
              "Invalid picture metadata");
    EXPECT_EQ(formatErrorOf([&] {
                  checkIdsAgainstShipped(Catalogue({"b1"}, {samplePicture("star", "b1").meta}), shipped);
              }),
              "")
        << "the same id replaces the shipped record";
}

TEST(ContentRulesTest, BaseUrlRule) {
    // A missing trailing slash is added, and an existing one is kept.
    EXPECT_EQ(contentBaseUrl("https://content.example.org/api"), "https://content.example.org/api/");
    EXPECT_EQ(contentBaseUrl("https://content.example.org/api/"), "https://content.example.org/api/");
    EXPECT_EQ(contentBaseUrl("https://127.0.0.1:8443/"), "https://127.0.0.1:8443/");
    // Rejected forms: non-HTTPS schemes, no host, user info, a query (even an empty one), a
    // fragment, no scheme, an empty string and a space in the host. All of them throw
    // ArgumentError, not FormatError.
    for (const char* url :
         {"http://content.example.org/api", "ftp://x/", "https:///api", "https://user@host/api",
          "https://user:pw@host/api", "https://host/api?x=1", "https://host/api?", "https://host/api#top",
          "content.example.org/api", "", "https://ho st/"}) {
        try {
            contentBaseUrl(url);
            ADD_FAILURE() << "accepted " << url;
        } catch (const ArgumentError& error) {
            EXPECT_STREQ(error.what(), "Content base must be an HTTPS origin/path") << url;
        }
    }
}

TEST(ContentRulesTest, AssetPathsNeedSafeIds) {
    PictureMeta meta = samplePicture("cat", "2026-01-01").meta;
    EXPECT_EQ(assetPath(meta, kPictureFile), "batches/2026-01-01/cat/image.pix");
    EXPECT_EQ(batchPath("b1"), "batches/b1/batch.json");
    // An unsafe batch id and an unsafe picture id both give the same "Unsafe picture id" message.
    for (const auto& [batch, id] : std::vector<std::pair<std::string, std::string>>{
             {"2026-01-01", "a/b"}, {"2026-01-01", ".."}, {"../x", "cat"}, {"", "cat"}}) {
        meta.batchId = batch;
        meta.id = id;
        EXPECT_EQ(formatErrorOf([&] { assetPath(meta, kPlainThumbnailFile); }), "Unsafe picture id")
            << batch << id;
    }
}

TEST(ContentRulesTest, ManifestChecks) {
    // Accepted: a sha of 16 lowercase hex digits or null, counts up to 1000, and unknown members
    // at any level. The entries come back in manifest order, with a null sha as nullopt.
    const Json good = Json::parse(
        R"({"version":1,"batches":[{"id":"b1","count":2,"sha":"0123456789abcdef"},{"id":"b2","count":0,"sha":null},{"id":"b3","count":1000,"x":1}],"extra":true})");
    EXPECT_THAT(checkManifest(good),
                ElementsAre(ManifestEntry{"b1", 2, "0123456789abcdef"}, ManifestEntry{"b2", 0, std::nullopt},
                            ManifestEntry{"b3", 1000, std::nullopt}));
    struct Case {
        const char* json;
        const char* message;
    };
    // The top level must be an object whose version is the integer 1 and whose batches is an
    // array. Each entry must be an object with a safe, unique id, an integer count from 0 to 1000,
    // and a sha that is absent, null or 16 lowercase hex digits.
    for (const Case& c : std::vector<Case>{
             {R"({"version":2,"batches":[]})", "Unsupported content manifest"},
             {R"({"version":"1","batches":[]})", "Unsupported content manifest"},
             {R"({"batches":[]})", "Unsupported content manifest"},
             {R"({"version":1,"batches":{}})", "Unsupported content manifest"},
             {R"([1])", "Unsupported content manifest"},
             {R"({"version":1,"batches":[1]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"a/b","count":1}]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1},{"id":"b","count":2}]})",
              "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1001}]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":-1}]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1.5}]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b"}]})", "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1,"sha":"0123456789ABCDEF"}]})",
              "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1,"sha":"0123456789abcde"}]})",
              "Invalid manifest batch"},
             {R"({"version":1,"batches":[{"id":"b","count":1,"sha":5}]})", "Invalid manifest batch"},
         }) {
        EXPECT_EQ(formatErrorOf([&] { checkManifest(Json::parse(c.json)); }), c.message) << c.json;
    }
}

TEST(ContentRulesTest, ImmutableBatchComparison) {
    // Any change in count or sha, including a sha that disappears, counts as a changed immutable
    // batch. Two entries with no sha and the same count are equal.
    const ManifestEntry saved{"b", 3, "0123456789abcdef"};
    EXPECT_NO_THROW(checkBatchUnchanged(saved, saved));
    for (const ManifestEntry& changed :
         {ManifestEntry{"b", 4, "0123456789abcdef"}, ManifestEntry{"b", 3, "fedcba9876543210"},
          ManifestEntry{"b", 3, std::nullopt}}) {
        EXPECT_EQ(formatErrorOf([&] { checkBatchUnchanged(saved, changed); }),
                  "Published immutable batch changed");
    }
    EXPECT_NO_THROW(checkBatchUnchanged({"b", 1, std::nullopt}, {"b", 1, std::nullopt}));
}

TEST(ContentRulesTest, PictureRecordBounds) {
    // Valid boundary values: 240 frames, 120 fps, a 512 side and 50 tags of 100 characters. The
    // title and category limits count characters, not bytes: 255 'x' plus "é" is 257 bytes, yet it
    // passes as a 256-character title.
    const PictureMeta base = samplePicture("cat", "b1").meta;
    EXPECT_NO_THROW(checkPictureRecord(base));
    using Change = std::function<void(PictureMeta&)>;
    const std::vector<std::pair<const char*, Change>> valid{
        {"animated",
         [](PictureMeta& m) {
             m.frames = 240;
             m.animated = true;
             m.fps = 120;
         }},
        {"title 256", [](PictureMeta& m) { m.title = std::string(255, 'x') + "é"; }},
        {"50 tags", [](PictureMeta& m) { m.tags.assign(50, std::string(100, 't')); }},
        {"512 side",
         [](PictureMeta& m) {
             m.width = 512;
             m.height = 512;
             m.cells = 512 * 512;
         }},
        {"replaces", [](PictureMeta& m) { m.replacesId = "dog"; }},
        {"category 100", [](PictureMeta& m) { m.category = std::string(99, 'c') + "é"; }},
    };
    for (const auto& [name, change] : valid) {
        PictureMeta meta = base;
        change(meta);
        EXPECT_NO_THROW(checkPictureRecord(meta)) << name;
    }
    // Rejected: an unsafe or reserved id, replacing itself or an unsafe id, a blank title or
    // category, more than 256 title characters, sides outside 1 to 512, cells of 0 or above width
    // × height (17 > 16), 37 colours, more than 240 frames, fps outside 0 to 120, and par of 0 or
    // above 86 400. The rule also requires animated to agree with frames above 1 and fps above 0.
    const std::vector<std::pair<const char*, Change>> invalid{
        {"unsafe id", [](PictureMeta& m) { m.id = "../x"; }},
        {"self replace", [](PictureMeta& m) { m.replacesId = "cat"; }},
        {"unsafe replace", [](PictureMeta& m) { m.replacesId = "a b"; }},
        {"blank title", [](PictureMeta& m) { m.title = " \t "; }},
        {"long title", [](PictureMeta& m) { m.title = std::string(257, 'x'); }},
        {"width 0", [](PictureMeta& m) { m.width = 0; }},
        {"height 513", [](PictureMeta& m) { m.height = 513; }},
        {"cells 0", [](PictureMeta& m) { m.cells = 0; }},
        {"cells over area", [](PictureMeta& m) { m.cells = 17; }},
        {"colours 37", [](PictureMeta& m) { m.colours = 37; }},
        {"frames 241",
         [](PictureMeta& m) {
             m.frames = 241;
             m.animated = true;
             m.fps = 1;
         }},
        {"fps 121", [](PictureMeta& m) { m.fps = 121; }},
        {"fps negative", [](PictureMeta& m) { m.fps = -1; }},
        {"animated one frame",
         [](PictureMeta& m) {
             m.animated = true;
             m.fps = 4;
         }},
        {"frames without animated",
         [](PictureMeta& m) {
             m.frames = 2;
             m.fps = 4;
         }},
        {"animated fps 0",
         [](PictureMeta& m) {
             m.frames = 2;
             m.animated = true;
             m.fps = 0;
         }},
        {"par 0", [](PictureMeta& m) { m.par = 0; }},
        {"par over a day", [](PictureMeta& m) { m.par = 86'401; }},
        {"51 tags", [](PictureMeta& m) { m.tags.assign(51, "t"); }},
        {"long tag", [](PictureMeta& m) { m.tags = {std::string(101, 't')}; }},
        {"blank category", [](PictureMeta& m) { m.category = " "; }},
        {"long category", [](PictureMeta& m) { m.category = std::string(101, 'c'); }},
        {"reserved id", [](PictureMeta& m) { m.id = "aux"; }},
    };
    for (const auto& [name, change] : invalid) {
        PictureMeta meta = base;
        change(meta);
        EXPECT_EQ(formatErrorOf([&] { checkPictureRecord(meta); }), "Invalid picture metadata") << name;
    }
}

// The manifest entries this builds carry no sha.
Json manifestOf(std::vector<std::pair<std::string, int>> entries) {
    Json batches = Json::array();
    for (const auto& [id, count] : entries) batches.push_back({{"id", id}, {"count", count}});
    return {{"version", 1}, {"batches", batches}};
}

// The later date batch comes first, and its pictures keep the order of the batch file (c before
// b). The older batch's pictures follow.
TEST(ContentRulesTest, DecodeOrdersBatchesNewestFirst) {
    const PictureMeta a = samplePicture("a", "2026-01-01").meta;
    const PictureMeta b = samplePicture("b", "2026-02-01").meta;
    const PictureMeta c = samplePicture("c", "2026-02-01").meta;
    const Catalogue catalogue = decodeContent(
        manifestOf({{"2026-01-01", 1}, {"2026-02-01", 2}}),
        {{"2026-01-01", batchJson("2026-01-01", {a})}, {"2026-02-01", batchJson("2026-02-01", {c, b})}});
    EXPECT_THAT(catalogue.batches(), ElementsAre("2026-02-01", "2026-01-01"));
    ASSERT_EQ(catalogue.pictures().size(), 3u);
    EXPECT_EQ(catalogue.pictures()[0], c);
    EXPECT_EQ(catalogue.pictures()[1], b);
    EXPECT_EQ(catalogue.pictures()[2], a);
}

// A batch file must be an object with the manifest's id and as many records as the manifest count.
// Its own count may be missing, but if present it must be the same integer. Each record must be
// typed and valid, ids must be unique, and replacements must not form a cycle.
TEST(ContentRulesTest, DecodeRejectsBadBatches) {
    const PictureMeta a = samplePicture("a", "b1").meta;
    const PictureMeta b = samplePicture("b", "b1").meta;
    const Json manifest = manifestOf({{"b1", 2}});
    auto withBatch = [](Json batch) { return BatchMap{{"b1", std::move(batch)}}; };
    Json wrongId = batchJson("b1", {a, b});
    wrongId["id"] = "b2";
    Json wrongCount = batchJson("b1", {a, b});
    wrongCount["count"] = 3;
    Json floatCount = batchJson("b1", {a, b});
    floatCount["count"] = 2.5;
    Json noCount = batchJson("b1", {a, b});
    noCount.erase("count");
    Json mistyped = batchJson("b1", {a, b});
    mistyped["pictures"][1]["width"] = "4";
    Json animatedOneFrame = batchJson("b1", {a, b});
    animatedOneFrame["pictures"][0]["animated"] = true;
    // a replaces b and b replaces a, which makes the smallest cycle.
    PictureMeta cycleA = a;
    cycleA.replacesId = "b";
    PictureMeta cycleB = b;
    cycleB.replacesId = "a";
    struct Case {
        const char* name;
        BatchMap batches;
        const char* message;
    };
    const std::vector<Case> cases{
        {"good", withBatch(batchJson("b1", {a, b})), ""},
        {"no count in batch", withBatch(noCount), ""},
        {"missing batch", {}, "Incomplete content batch"},
        {"one record short", withBatch(batchJson("b1", {a})), "Incomplete content batch"},
        {"wrong id", withBatch(wrongId), "Incomplete content batch"},
        {"wrong count", withBatch(wrongCount), "Incomplete content batch"},
        {"float count", withBatch(floatCount), "Incomplete content batch"},
        {"not an object", withBatch(Json::array()), "Incomplete content batch"},
        {"mistyped record", withBatch(mistyped), "Invalid picture metadata"},
        {"animated one frame", withBatch(animatedOneFrame), "Invalid picture metadata"},
        {"duplicate id", withBatch(batchJson("b1", {a, a})), "Invalid picture metadata"},
        {"cycle", withBatch(batchJson("b1", {cycleA, cycleB})), "Cyclic picture replacement"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatErrorOf([&] { decodeContent(manifest, c.batches); }), c.message) << c.name;
    }
    // Ids must be unique across batches, too.
    const PictureMeta a2 = samplePicture("a", "b2").meta;
    EXPECT_EQ(formatErrorOf([&] {
                  decodeContent(manifestOf({{"b1", 1}, {"b2", 1}}),
                                {{"b1", batchJson("b1", {a})}, {"b2", batchJson("b2", {a2})}});
              }),
              "Invalid picture metadata");
}

// The saved form is compact JSON that parses back to the same manifest and batches.
TEST(ContentRulesTest, SavedContentRoundTrip) {
    KeptContent kept;
    kept.manifest = manifestOf({{"b1", 1}});
    kept.batches = {{"b1", batchJson("b1", {samplePicture("a", "b1").meta})}};
    const QByteArray bytes = encodeSavedContent(kept);
    EXPECT_FALSE(bytes.contains('\n') || bytes.contains("\": ") || bytes.contains(", ")) << "written compact";
    const KeptContent saved = parseSavedContent(bytes);
    EXPECT_EQ(saved.manifest, kept.manifest);
    EXPECT_EQ(saved.batches, kept.batches);
    // Damaged input includes empty or truncated text, wrong top-level shapes, wrong member types
    // and a byte that is not valid UTF-8. Every case gets the same message.
    for (const char* damaged :
         {"", "{", "[]", R"({"manifest":{}})", R"({"manifest":[],"batches":{}})", "\xff"}) {
        EXPECT_EQ(formatErrorOf([&] { parseSavedContent(QByteArray(damaged)); }), "Unsupported saved content")
            << damaged;
    }
    // Input over kSavedContentLimit bytes is refused even when it is only spaces.
    EXPECT_EQ(formatErrorOf([] { parseSavedContent(QByteArray(kSavedContentLimit + 1, ' ')); }),
              "Unsupported saved content");
}

// Only what the checks read is kept of received content: unknown members, however large, go.
TEST(ContentRulesTest, KeptContentHoldsOnlyValidatedFields) {
    const PictureMeta a = samplePicture("a", "b1").meta;
    Json batch = batchJson("b1", {a});
    batch["extra"] = Json::array({1, 2, 3});
    batch["pictures"][0]["unknown"] = std::string(1000, 'u');
    Json manifest = Json::parse(
        R"({"version":1,"batches":[{"id":"b1","count":1,"sha":"0123456789abcdef","x":1}],"y":2})");
    // keepDecoded rebuilds the manifest and batches from the decoded catalogue. Unknown members at
    // the top level, in entries, in the batch and in records are dropped, and the result decodes
    // to the same pictures.
    const Catalogue decoded = decodeContent(manifest, {{"b1", batch}});
    const KeptContent kept = keepDecoded(manifest, decoded);
    EXPECT_EQ(kept.manifest,
              Json::parse(R"({"version":1,"batches":[{"id":"b1","count":1,"sha":"0123456789abcdef"}]})"));
    ASSERT_EQ(kept.batches.size(), 1u);
    EXPECT_EQ(kept.batches.at("b1"), batchJson("b1", {a}));
    EXPECT_EQ(decodeContent(kept.manifest, kept.batches).pictures(), decoded.pictures());
}

TEST(ContentRulesTest, SavedContentAboveItsLimitIsNotWritten) {
    KeptContent kept;
    kept.manifest = manifestOf({{"b1", 1}});
    // The padding alone is kSavedContentLimit bytes, so the encoded whole is larger than the
    // limit.
    kept.batches = {{"b1", Json{{"padding", std::string(kSavedContentLimit, 'p')}}}};
    EXPECT_EQ(formatErrorOf([&] { encodeSavedContent(kept); }), "Content catalogue is too large");
}

TEST(ContentRulesTest, PictureMustMatchItsRecord) {
    const auto sample = samplePicture("cat", "b1");
    const QByteArray bytes = QByteArray::fromStdString(sample.pix);
    EXPECT_EQ(parseContentPicture(bytes, sample.meta).id, "cat");
    using Change = std::function<void(PictureMeta&)>;
    // Each of id, width, height, cells, colours, frames, fps and par must equal the value the pix
    // text implies.
    for (const auto& [name, change] : std::vector<std::pair<const char*, Change>>{
             {"id", [](PictureMeta& m) { m.id = "dog"; }},
             {"width", [](PictureMeta& m) { m.width = 5; }},
             {"height", [](PictureMeta& m) { m.height = 3; }},
             {"cells", [](PictureMeta& m) { m.cells = 15; }},
             {"colours", [](PictureMeta& m) { m.colours = 3; }},
             {"frames", [](PictureMeta& m) { m.frames = 2; }},
             {"fps", [](PictureMeta& m) { m.fps = 1; }},
             {"par", [](PictureMeta& m) { m.par = 61; }},
         }) {
        PictureMeta meta = sample.meta;
        change(meta);
        EXPECT_EQ(formatErrorOf([&] { parseContentPicture(bytes, meta); }),
                  "Picture does not match catalogue")
            << name;
    }
    // A parser exception for an unsupported PIX version passes through unchanged.
    EXPECT_THROW(parseContentPicture("PIX 2\n", sample.meta), pixfmt::PixFormatException);
    // A trailing lone 0xC3 byte makes the text invalid UTF-8, and this is reported as its own
    // error.
    EXPECT_EQ(formatErrorOf([&] { parseContentPicture(bytes + "\xc3", sample.meta); }),
              "Picture is not UTF-8 text");
}

// A small palette thumbnail keeps its colours when it is written again.
TEST(ContentRulesTest, CleanThumbnailKeepsThePixels) {
    // A 40×30 indexed image with a two-entry colour table, filled with index 1, keeps its size and
    // colour after cleaning.
    QImage palette(40, 30, QImage::Format_Indexed8);
    palette.setColorTable({QColor("#336699").rgb(), QColor("#FFCC00").rgb()});
    palette.fill(1);
    const QImage clean = QImage::fromData(cleanThumbnail(pngOf(palette)));
    EXPECT_EQ(clean.size(), QSize(40, 30));
    EXPECT_EQ(clean.pixelColor(5, 5), QColor("#FFCC00"));
    // The padded PNG from the hostile-image helpers is rejected by cleanThumbnail too.
    EXPECT_EQ(formatErrorOf([] { cleanThumbnail(testing::paddedPng(8, 8, 100)); }), "Invalid PNG thumbnail");
}

TEST(ContentRulesTest, ThumbnailChecks) {
    // A 2048 side passes, even with the other side 1 pixel.
    EXPECT_NO_THROW(checkThumbnail(pngOf(Qt::red, QSize(64, 48))));
    EXPECT_NO_THROW(checkThumbnail(pngOf(Qt::red, QSize(2048, 1))));
    QByteArray truncated = pngOf(Qt::red, QSize(64, 64));
    truncated.chop(truncated.size() / 2);
    QByteArray notPng = pngOf(Qt::red, QSize(8, 8));
    notPng[1] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // A side of 2049 or 4096 gives the dimension message. Structural faults give the PNG message:
    // a 20-byte prefix, empty input, a changed signature byte, a file cut in half, padded image
    // data and bytes after the end.
    for (const Case& c : std::vector<Case>{
             {"20 bytes", pngOf(Qt::red, QSize(8, 8)).left(20), "Invalid PNG thumbnail"},
             {"empty", QByteArray(), "Invalid PNG thumbnail"},
             {"signature", notPng, "Invalid PNG thumbnail"},
             {"4096 wide", pngOf(Qt::red, QSize(4096, 2)), "Invalid thumbnail dimensions"},
             {"2049 high", pngOf(Qt::red, QSize(1, 2049)), "Invalid thumbnail dimensions"},
             {"undecodable", truncated, "Invalid PNG thumbnail"},
             {"padded image data", testing::paddedPng(64, 64, 1'000'000), "Invalid PNG thumbnail"},
             {"bytes after its end", testing::paddedPng(64, 64, 0, "more"), "Invalid PNG thumbnail"},
         }) {
        EXPECT_EQ(formatErrorOf([&] { checkThumbnail(c.bytes); }), c.message) << c.name;
    }
}

}  // namespace
}  // namespace tinterra::content

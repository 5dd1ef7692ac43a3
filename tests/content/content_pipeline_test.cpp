/*
 * Drives the built content tool end to end against small source folders in a temporary directory.
 * Each test writes pix files and description.json batches, runs "content build" from src into out,
 * then reads back the manifest, batch records, copied pix files and PNG thumbnails, or runs
 * "content validate" on out. Table tests rebuild fresh sources before each case, damage one thing,
 * and check exit code 1 and the line the tool ends with. Refusal tests compare a snapshot of the
 * published folder before and after a failed build to show it is left untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "content_tool.h"
#include "support/files.h"

namespace tinterra {
namespace {

using Json = nlohmann::ordered_json;
using testing::folderSnapshot;
using testing::runTool;

// Creates missing parent folders first, since a batch folder such as src/2026-03-01-third does not
// exist until its first file is written; a failed open fails the current test, and ASSERT_TRUE
// only returns from this void helper.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Gives an empty array when the file cannot be opened, so a missing file surfaces in the caller as
// a mismatch or a JSON parse error.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Throws on text that is not JSON, including the empty result for a missing file; ordered_json
// keeps keys in file order.
Json readJson(const QString& path) {
    return Json::parse(readBytes(path).toStdString());
}

// dump() without an indent writes compact one-line JSON, so rewritten files lose any earlier
// layout.
void writeJson(const QString& path, const Json& json) {
    writeText(path, QByteArray::fromStdString(json.dump()));
}

// Two batches: an older one with a still picture and a newer one with an animated picture that
// replaces it. Small on purpose: each cell is checkable by hand.
constexpr const char* kLeaf = R"(PIX 1
id leaf
title Leaf
category cute
tags plant easy
size 4 2
palette #FFFFFF #00AA00 #000000
frames 1
par 70

.01.
2112
)";

// Two 3 × 3 frames at 4 fps; the tags line has two spaces between its words, and the test expects
// exactly two tags back. Every cell of the first frame is painted, giving 9 cells.
constexpr const char* kBlink = R"(PIX 1
id blink
title Blink
category emoji
tags animated  emoji
size 3 3
palette #FFD93D #2A1F38
frames 2
fps 4
par 80

000
101
000

000
000
000
)";

// Fixture for one source set: src holds the source batches, out is where build writes and validate
// reads; out is not created here, only by the first build.
class ContentPipelineTest : public ::testing::Test {
protected:
    void SetUp() override { freshSources(); }

    // A new temporary folder with the two source batches; each case of a table starts here.
    void freshSources() {
        // Replacing the unique_ptr destroys the previous QTemporaryDir, which removes its files,
        // so each table case starts without the previous case's out folder.
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        src = dir->filePath("src");
        out = dir->filePath("out");
        writeText(src + "/2026-01-01-first/leaf.pix", kLeaf);
        // The braces become {"pictures":[{"pix":"leaf.pix"}]}: an object whose list holds one
        // entry naming the pix file relative to its batch folder.
        writeJson(src + "/2026-01-01-first/description.json", {{"pictures", {{{"pix", "leaf.pix"}}}}});
        writeText(src + "/2026-02-01-second/blink.pix", kBlink);
        // Blink names leaf in replacesId, so the two batches form one replacement that later cases
        // turn into a cycle or a collision.
        writeJson(src + "/2026-02-01-second/description.json",
                  {{"pictures", {{{"pix", "blink.pix"}, {"replacesId", "leaf"}}}}});
    }

    testing::ToolRun build() { return runTool({"content", "build", src, out}); }
    testing::ToolRun validate() { return runTool({"content", "validate", out}); }
    // With the default this is the batch record; other callers pass paths such as
    // "leaf/image.pix", since a picture's files sit in a folder named by its id.
    QString batchFile(const QString& batch, const QString& rest = "batch.json") const {
        return out + "/batches/" + batch + "/" + rest;
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString src;
    QString out;
};

TEST_F(ContentPipelineTest, BuildsAFolderThatValidates) {
    const auto built = build();
    ASSERT_EQ(built.exitCode, 0) << built.out.toStdString();
    // The summary line must match exactly, newline included.
    EXPECT_EQ(built.out.toStdString(), "built: 2 batches, 2 pictures\n");
    const auto checked = validate();
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
    EXPECT_EQ(checked.out.toStdString(), "ok: 2 batches, 2 pictures\n");
}

TEST_F(ContentPipelineTest, ManifestListsBatchesNewestFirstWithCountsAndShas) {
    ASSERT_EQ(build().exitCode, 0);
    const Json manifest = readJson(out + "/manifest.json");
    EXPECT_EQ(manifest["version"], 1);
    ASSERT_EQ(manifest["batches"].size(), 2u);
    // The newer batch comes first even though it sorts after the older one in the source folder.
    EXPECT_EQ(manifest["batches"][0]["id"], "2026-02-01-second");
    EXPECT_EQ(manifest["batches"][1]["id"], "2026-01-01-first");
    for (const Json& entry : manifest["batches"]) {
        EXPECT_EQ(entry["count"], 1);
        // Each entry carries a 64-character digest, and the two batches' digests must differ.
        EXPECT_EQ(entry["sha"].get<std::string>().size(), 64u);
    }
    EXPECT_NE(manifest["batches"][0]["sha"], manifest["batches"][1]["sha"]);
    // The same sources give the same published batches, so a rebuild never looks like a change.
    ASSERT_EQ(build().exitCode, 0);
    // Comparing the whole manifest, order of keys and batches included, shows the second build
    // reproduced it exactly.
    EXPECT_EQ(readJson(out + "/manifest.json"), manifest);
}

TEST_F(ContentPipelineTest, RecordsAreComputedFromThePixFiles) {
    ASSERT_EQ(build().exitCode, 0);
    const Json first = readJson(batchFile("2026-01-01-first"));
    EXPECT_EQ(first["id"], "2026-01-01-first");
    EXPECT_EQ(first["count"], 1);
    // Traced from kLeaf: colours 3 from the three palette entries, cells 6 from the painted cells
    // (2 in ".01." plus 4 in "2112"), fps 0 as there is no fps line, animated false with one
    // frame, and replacesId null because the first batch names none.
    const Json expectedLeaf = {
        {"id", "leaf"},         {"title", "Leaf"}, {"category", "cute"}, {"tags", {"plant", "easy"}},
        {"width", 4},           {"height", 2},     {"colours", 3},       {"cells", 6},
        {"frames", 1},          {"fps", 0},        {"animated", false},  {"par", 70},
        {"replacesId", nullptr}};
    EXPECT_EQ(first["pictures"][0], expectedLeaf);

    const Json blink = readJson(batchFile("2026-02-01-second"))["pictures"][0];
    // The double space in kBlink's tags line yields no empty tag.
    EXPECT_EQ(blink["tags"], Json({"animated", "emoji"}));
    EXPECT_EQ(blink["cells"], 9);  // of the first frame only
    EXPECT_EQ(blink["frames"], 2);
    EXPECT_EQ(blink["fps"], 4);
    EXPECT_EQ(blink["animated"], true);
    EXPECT_EQ(blink["replacesId"], "leaf");
    // The published image.pix is a byte-for-byte copy of the source text.
    EXPECT_EQ(readBytes(batchFile("2026-02-01-second", "blink/image.pix")), QByteArray(kBlink));
}

TEST_F(ContentPipelineTest, ThumbnailsShowColoursOrUnpaintedGreysWithClearEmptyCells) {
    ASSERT_EQ(build().exitCode, 0);
    const QImage colour(batchFile("2026-01-01-first", "leaf/thumb_colour.png"));
    const QImage plain(batchFile("2026-01-01-first", "leaf/thumb.png"));
    // 4 × 2 cells scaled by whole cells to 256 pixels on the longer side.
    ASSERT_EQ(colour.size(), QSize(256, 128));
    ASSERT_EQ(plain.size(), QSize(256, 128));
    // Samples the centre of a cell: each cell is 256 / 4 = 64 pixels, so column 1, row 0 is read
    // at pixel (96, 32).
    const auto at = [](const QImage& image, int column, int row) {
        return image.pixel(column * 64 + 32, row * 64 + 32);
    };
    // Cells written as "." are fully transparent in both images: (0, 0) in the colour one and (3,
    // 0) in the plain one.
    EXPECT_EQ(qAlpha(at(colour, 0, 0)), 0);
    EXPECT_EQ(qAlpha(at(plain, 3, 0)), 0);
    EXPECT_EQ(at(colour, 1, 0), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(at(colour, 2, 0), qRgb(0x00, 0xAA, 0x00));
    EXPECT_EQ(at(colour, 0, 1), qRgb(0x00, 0x00, 0x00));
    // Unpainted tones: white 235/239, black 77/81, and a green between them, all slightly blue.
    EXPECT_EQ(at(plain, 1, 0), qRgb(235, 235, 239));
    EXPECT_EQ(at(plain, 0, 1), qRgb(77, 77, 81));
    // The green cell's grey is only bounded: red equals green, blue is 4 higher, and it lies
    // strictly between the black and white tones.
    const QRgb green = at(plain, 2, 0);
    EXPECT_EQ(qRed(green), qGreen(green));
    EXPECT_EQ(qBlue(green), qRed(green) + 4);
    EXPECT_GT(qRed(green), 77);
    EXPECT_LT(qRed(green), 235);

    // Pictures bigger than the thumbnail size keep one pixel per cell.
    writeText(src + "/2026-03-01-third/wide.pix",
              "PIX 1\nid wide\ntitle Wide\ncategory games\nsize 300 1\n"
              "palette #FF0000\nframes 1\npar 400\n\n" +
                  QByteArray(300, '0') + "\n");
    // A third batch beside the two from the first build; it is built into the same out folder.
    writeJson(src + "/2026-03-01-third/description.json", {{"pictures", {{{"pix", "wide.pix"}}}}});
    ASSERT_EQ(build().exitCode, 0);
    const QImage wide(batchFile("2026-03-01-third", "wide/thumb_colour.png"));
    // With 300 cells on the longer side no whole-cell scale fits 256 pixels, so each cell stays
    // one pixel and cell 299 is red.
    EXPECT_EQ(wide.size(), QSize(300, 1));
    EXPECT_EQ(wide.pixel(299, 0), qRgb(0xFF, 0, 0));
}

TEST_F(ContentPipelineTest, BuildNamesTheBrokenSourceFile) {
    struct Case {
        const char* name;
        std::function<void(const QString& src)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"bad pix row",
         [](const QString& s) {
             writeText(s + "/2026-01-01-first/leaf.pix", QByteArray(kLeaf).replace("2112", "21X2"));
         },
         "2026-01-01-first/leaf.pix: PixFormatException(line 12): \"X\" is not a base-36 index or \".\""},
        {"missing pix", [](const QString& s) { QFile::remove(s + "/2026-01-01-first/leaf.pix"); },
         "2026-01-01-first/leaf.pix: cannot read the file"},
        {"description without list",
         [](const QString& s) {
             // The object {"pix":"leaf.pix"} has no "pictures" key, so the description itself is
             // rejected.
             writeJson(s + "/2026-01-01-first/description.json", {{"pix", "leaf.pix"}});
         },
         "2026-01-01-first/description.json: expected a JSON object with a \"pictures\" list"},
        {"unsafe batch name", [](const QString& s) { QDir().rename(s + "/2026-01-01-first", s + "/_first"); },
         "_first: batch folder name is not a safe content id"},
        {"record out of bounds",
         [](const QString& s) {
             // A par of 0 still parses as a pix file but fails the record checks, so the metadata
             // message names the pix file.
             writeText(s + "/2026-01-01-first/leaf.pix", QByteArray(kLeaf).replace("par 70", "par 0"));
         },
         "2026-01-01-first/leaf.pix: Invalid picture metadata"},
        {"same id twice",
         [](const QString& s) {
             // Blink becomes a second picture with id leaf, and its replacesId is dropped, so the
             // two records collide; the error names the first batch's file.
             writeText(s + "/2026-02-01-second/blink.pix", QByteArray(kBlink).replace("id blink", "id leaf"));
             writeJson(s + "/2026-02-01-second/description.json", {{"pictures", {{{"pix", "blink.pix"}}}}});
         },
         "2026-01-01-first/leaf.pix: picture id \"leaf\" is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the untouched sources first, so one case's damage never reaches the
        // next.
        freshSources();
        c.breakIt(src);
        const auto run = build();
        EXPECT_EQ(run.exitCode, 1);
        // Only the end of the trimmed output is compared, so any lines the tool prints before the
        // error are not checked.
        EXPECT_TRUE(run.out.trimmed().endsWith(QString::fromUtf8(c.expected))) << run.out.toStdString();
    }
}

// Each case damages a freshly built folder the way a publisher could, and names the file and
// the game's own message that the validator must report.
TEST_F(ContentPipelineTest, ValidateReportsTheFirstProblemWithItsPath) {
    // Paths are relative to out, matching how the expected message is assembled below.
    const QString first = "batches/2026-01-01-first/";
    const QString second = "batches/2026-02-01-second/";
    struct Case {
        const char* name;
        std::function<void(const QString& root)> breakIt;
        QString path;
        const char* message;
    };
    // Reads, edits and rewrites a JSON file; the rewrite is compact, so the file's bytes change
    // beyond the edited value.
    const auto editJson = [](const QString& path, const std::function<void(Json&)>& edit) {
        Json json = readJson(path);
        edit(json);
        writeJson(path, json);
    };
    const std::vector<Case> cases = {
        {"manifest version",
         [&](const QString& r) { editJson(r + "/manifest.json", [](Json& j) { j["version"] = 2; }); },
         "manifest.json", "Unsupported content manifest"},
        {"manifest not JSON", [&](const QString& r) { writeText(r + "/manifest.json", "{"); },
         "manifest.json", "Unsupported content manifest"},
        {"manifest entry sha",
         [&](const QString& r) {
             // "XYZ" is not a 64-character digest, so the entry is rejected and the problem is
             // reported against manifest.json.
             editJson(r + "/manifest.json", [](Json& j) { j["batches"][0]["sha"] = "XYZ"; });
         },
         "manifest.json", "Invalid manifest batch"},
        {"missing batch file", [&](const QString& r) { QFile::remove(r + "/" + first + "batch.json"); },
         first + "batch.json", "missing file"},
        {"batch count",
         [&](const QString& r) { editJson(r + "/" + first + "batch.json", [](Json& j) { j["count"] = 2; }); },
         first + "batch.json", "Incomplete content batch"},
        {"record type",
         [&](const QString& r) {
             // A width given as a string rather than a number breaks the record's types.
             editJson(r + "/" + first + "batch.json", [](Json& j) { j["pictures"][0]["width"] = "4"; });
         },
         first + "batch.json", "Invalid picture metadata"},
        {"animated without frames",
         [&](const QString& r) {
             // Leaf keeps frames 1 and fps 0, so the record claims animation it cannot have.
             editJson(r + "/" + first + "batch.json", [](Json& j) { j["pictures"][0]["animated"] = true; });
         },
         first + "batch.json", "Invalid picture metadata"},
        {"replaces itself",
         [&](const QString& r) {
             // Blink renamed to leaf still has replacesId "leaf", so the record replaces itself,
             // which shows within the second batch's file.
             editJson(r + "/" + second + "batch.json", [](Json& j) { j["pictures"][0]["id"] = "leaf"; });
         },
         second + "batch.json", "Invalid picture metadata"},
        {"id in two batches",
         [&](const QString& r) {
             // With the link removed, leaf appears in two batches; neither batch file alone shows
             // it, so the path reported is manifest.json.
             editJson(r + "/" + second + "batch.json", [](Json& j) {
                 j["pictures"][0]["id"] = "leaf";
                 j["pictures"][0]["replacesId"] = nullptr;
             });
         },
         "manifest.json", "Invalid picture metadata"},
        {"replacement cycle",
         [&](const QString& r) {
             // Leaf now replaces blink while blink replaces leaf, a two-step cycle also reported
             // against manifest.json.
             editJson(r + "/" + first + "batch.json",
                      [](Json& j) { j["pictures"][0]["replacesId"] = "blink"; });
         },
         "manifest.json", "Cyclic picture replacement"},
        {"pix disagrees with record",
         [&](const QString& r) {
             // The record now says 4 colours while the pix palette has 3, so the mismatch is
             // reported on the picture file, not the record.
             editJson(r + "/" + first + "batch.json", [](Json& j) { j["pictures"][0]["colours"] = 4; });
         },
         first + "leaf/image.pix", "Picture does not match catalogue"},
        {"pix does not parse",
         [&](const QString& r) { writeText(r + "/" + first + "leaf/image.pix", "PIX 2\n"); },
         first + "leaf/image.pix", "PixFormatException(line 1): expected \"PIX 1\" on the first line"},
        {"missing colour thumbnail",
         [&](const QString& r) { QFile::remove(r + "/" + second + "blink/thumb_colour.png"); },
         second + "blink/thumb_colour.png", "missing file"},
        {"thumbnail too short",
         [&](const QString& r) { writeText(r + "/" + first + "leaf/thumb.png", QByteArray(20, 'x')); },
         first + "leaf/thumb.png", "Invalid PNG thumbnail"},
        {"thumbnail too wide",
         [&](const QString& r) {
             // A 4096 × 1 image is a valid PNG, so only the dimension check can reject it.
             QImage(4096, 1, QImage::Format_ARGB32).save(r + "/" + first + "leaf/thumb.png", "PNG");
         },
         first + "leaf/thumb.png", "Invalid thumbnail dimensions"},
        {"batch over its size limit",
         [&](const QString& r) {
             // The padding alone is 4,194,305 bytes, one past 4 MiB, so the rewritten batch.json
             // is larger than the validator accepts.
             editJson(r + "/" + first + "batch.json",
                      [](Json& j) { j["padding"] = std::string(4'194'305, ' '); });
         },
         first + "batch.json", "Content is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSources();
        // Every case damages a complete, freshly built folder, so the reported problem comes only
        // from that case's damage.
        ASSERT_EQ(build().exitCode, 0);
        c.breakIt(out);
        const auto run = validate();
        EXPECT_EQ(run.exitCode, 1);
        // Unlike the build cases, the whole output must be this one line: the first problem only,
        // with its full path.
        EXPECT_EQ(run.out.toStdString(), (out + "/" + c.path + ": " + c.message + "\n").toStdString());
    }
}

// A build reads only inside its source folder, moves its output into place only when all of it
// passed the checks, and never changes a batch already published. Each refusal leaves the
// published folder exactly as it was.
TEST_F(ContentPipelineTest, RefusalsLeaveThePublishedFolderAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        QString expected;
    };
    const QString first = "/2026-01-01-first/";
    // Points the first batch's only entry at the given path instead of leaf.pix.
    const auto describeFirst = [&](const QString& pix) {
        writeJson(src + first + "description.json", {{"pictures", {{{"pix", pix.toStdString()}}}}});
    };
    const std::vector<Case> cases = {
        {"picture above the source folder",
         [&] {
             writeText(dir->filePath("outside.pix"), kLeaf);
             // outside.pix sits in the temporary root, which is two levels above
             // src/2026-01-01-first.
             describeFirst("../../outside.pix");
         },
         "outside.pix: the file is outside the source folder"},
        {"picture by absolute path",
         [&] {
             writeText(dir->filePath("outside.pix"), kLeaf);
             describeFirst(dir->filePath("outside.pix"));
         },
         "outside.pix: the file is outside the source folder"},
        {"link out of the source folder",
         [&] {
             writeText(dir->filePath("outside.pix"), kLeaf);
             // The link's own name lies inside the source folder but its target does not, so the
             // refusal depends on where the link leads.
             ASSERT_TRUE(QFile::link(dir->filePath("outside.pix"), src + first + "linked.pix"));
             describeFirst("linked.pix");
         },
         "linked.pix: the file is outside the source folder"},
        {"a rule across batches found after both were built",
         [&] {
             // Leaf now replaces blink while blink replaces leaf; each batch passes alone, so the
             // cycle is only found once both are built.
             writeJson(src + first + "description.json",
                       {{"pictures", {{{"pix", "leaf.pix"}, {"replacesId", "blink"}}}}});
         },
         "/src: Cyclic picture replacement"},
        {"a published batch changed",
         [&] { writeText(src + first + "leaf.pix", QByteArray(kLeaf).replace("title Leaf", "title Leafy")); },
         "batches/2026-01-01-first/batch.json: batch is already published with other content; publish the "
         "change as a new batch"},
        {"a published picture changed",
         [&] { writeText(src + first + "leaf.pix", QByteArray(kLeaf).replace("2112", "2110")); },
         "batches/2026-01-01-first/leaf/image.pix: batch is already published with other content; publish "
         "the change as a new batch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSources();
        ASSERT_EQ(build().exitCode, 0);
        // A file the tool does not know about; a refused build must leave it in place.
        writeText(out + "/README.txt", "the publisher's own file");
        const auto published = folderSnapshot(out);
        c.breakIt();
        const auto run = build();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.trimmed().endsWith(c.expected)) << run.out.toStdString();
        // Every file's contents must be unchanged after the refused build.
        EXPECT_EQ(folderSnapshot(out), published);
        // The top level must hold exactly these three entries, hidden ones included, so a refusal
        // leaves nothing extra behind.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"batches", "manifest.json", "README.txt"}));
    }
}

// A new batch beside published ones: the published files stay byte for byte, thumbnails too.
TEST_F(ContentPipelineTest, ANewBatchLeavesThePublishedOnesAsTheyWere) {
    ASSERT_EQ(build().exitCode, 0);
    // Only batches is snapshotted, because the manifest gains an entry for the new batch.
    const auto published = folderSnapshot(out + "/batches");
    writeText(
        src + "/2026-03-01-third/wide.pix",
        "PIX 1\nid wide\ntitle Wide\ncategory games\nsize 3 1\npalette #FF0000\nframes 1\npar 40\n\n000\n");
    writeJson(src + "/2026-03-01-third/description.json", {{"pictures", {{{"pix", "wide.pix"}}}}});
    const auto run = build();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    auto now = folderSnapshot(out + "/batches");
    EXPECT_TRUE(now.contains("/2026-03-01-third/batch.json"));
    // Keys are paths relative to batches with a leading slash; removing the new batch's entries
    // leaves exactly the older files to compare.
    std::erase_if(now, [](const auto& entry) { return entry.first.startsWith("/2026-03-01-third/"); });
    EXPECT_EQ(now, published);
    // The folder with all three batches must still validate.
    EXPECT_EQ(validate().exitCode, 0);
}

TEST(ContentTool, RejectsWrongArgumentCounts) {
    // Too few arguments give exit code 2, which differs from the 1 of a refused build or failed
    // validation.
    EXPECT_EQ(runTool({"content", "build", "only-one"}).exitCode, 2);
    EXPECT_EQ(runTool({"content", "validate"}).exitCode, 2);
}

}  // namespace
}  // namespace tinterra

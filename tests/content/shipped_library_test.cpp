/*
 * Checks the shipped library under assets/mock-cdn against both the content tool and the game's
 * own decoding rules. The suite setup reads the manifest, every batch it lists and every picture
 * file once, building a shared Catalogue and a map of parsed pictures by id that all tests read.
 * The tests then hold the library to content rules: titles and tag labels agree with the built-in
 * English catalogue, batch ids start with a day, the playable set spans sizes, difficulties,
 * categories and animation, easy variants relate to their originals, and pictures are tidy with
 * sensible par times.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/content_rules.h"
#include "content_tool.h"
#include "l10n/english_catalog.h"
#include "pixfmt/parser.h"

namespace tinterra {
namespace {

// The built-in catalogue's entries under `prefix` ("picture." titles, "tag." labels), by the
// rest of their key.
std::map<std::string, std::string> builtInEntries(std::string_view prefix) {
    std::map<std::string, std::string> found;
    for (const MessageEntry& entry : englishCatalog().entries()) {
        if (!entry.key.starts_with(prefix)) continue;
        const QString* text = std::get_if<QString>(&entry.text);
        // The prefix is cut off, so the key "picture.leaf" is stored as "leaf"; entries whose text
        // is not a plain QString are kept with an empty string and still count as present.
        found[entry.key.substr(prefix.size())] = text ? text->toStdString() : std::string();
    }
    return found;
}

// The built-in English titles of the shipped pictures, by id.
const std::map<std::string, std::string>& builtInTitles() {
    // Built on first use and shared by every later call.
    static const std::map<std::string, std::string> titles = builtInEntries("picture.");
    return titles;
}

// The tag words that have a built-in label.
const std::set<std::string>& labelledTags() {
    // Only the words matter; the label texts are dropped.
    static const std::set<std::string> tags = [] {
        std::set<std::string> words;
        for (const auto& [word, label] : builtInEntries("tag.")) words.insert(word);
        return words;
    }();
    return tags;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped library, read with the same rules the game applies to the content service.
class ShippedLibraryTest : public ::testing::Test {
protected:
    // Runs once for the suite: manifest first, then each listed batch, then the decoded catalogue,
    // then one picture per record, since each step needs the one before.
    static void SetUpTestSuite() {
        root = testing::sourceDir() + "/assets/mock-cdn";
        const Json manifest = content::parseJsonObject(readFile(root + "/manifest.json"), "manifest");
        content::BatchMap batches;
        // Each batch file is read from the path batchPath derives from its id; an unreadable file
        // reaches parseJsonObject as an empty array.
        for (const content::ManifestEntry& entry : content::checkManifest(manifest)) {
            batches[entry.id] = content::parseJsonObject(
                readFile(root + "/" + QString::fromStdString(content::batchPath(entry.id))), "batch");
        }
        catalogue = std::make_shared<Catalogue>(content::decodeContent(manifest, batches));
        for (const PictureMeta& meta : catalogue->pictures()) {
            const QString path =
                root + "/" + QString::fromStdString(content::assetPath(meta, content::kPictureFile));
            // Parsing with the record lets the picture be checked against its catalogue entry as
            // it loads.
            pictures.emplace(meta.id, content::parseContentPicture(readFile(path), meta));
        }
    }
    static void TearDownTestSuite() {
        catalogue.reset();
        pictures.clear();
    }

    static QString root;
    static std::shared_ptr<Catalogue> catalogue;
    static std::map<std::string, pixfmt::PixPicture> pictures;
};

QString ShippedLibraryTest::root;
std::shared_ptr<Catalogue> ShippedLibraryTest::catalogue;
std::map<std::string, pixfmt::PixPicture> ShippedLibraryTest::pictures;

TEST_F(ShippedLibraryTest, ValidatesWithTheTool) {
    const auto run = testing::runTool({"content", "validate", root});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.startsWith("ok: ")) << run.out.toStdString();
    // The tool must count all 142 shipped pictures.
    EXPECT_TRUE(run.out.endsWith(" 142 pictures\n")) << run.out.toStdString();
}

TEST_F(ShippedLibraryTest, EveryBuiltInTitleIsShippedUnderItsTitle) {
    // Equal sizes plus every built-in title being found means the shipped pictures and the
    // built-in titles match one for one.
    ASSERT_EQ(catalogue->pictures().size(), builtInTitles().size());
    for (const auto& [id, title] : builtInTitles()) {
        const PictureMeta* meta = catalogue->find(id);
        ASSERT_NE(meta, nullptr) << id;
        EXPECT_EQ(meta->title, title) << id;
    }
}

TEST_F(ShippedLibraryTest, EveryTagHasALabelAndDifficultyTagsAreTrue) {
    for (const PictureMeta& meta : catalogue->pictures()) {
        for (const std::string& tag : meta.tags) {
            EXPECT_TRUE(labelledTags().contains(tag)) << meta.id << " " << tag;
            if (tag == "easy" || tag == "medium" || tag == "hard") {
                // A difficulty word among the tags must be the picture's difficulty.
                EXPECT_EQ(meta.difficultyTag(), tag) << meta.id;
            }
        }
        if (meta.difficultyTag()) {
            // And the other way round: a picture's difficulty must also appear among its tags.
            EXPECT_NE(std::find(meta.tags.begin(), meta.tags.end(), *meta.difficultyTag()), meta.tags.end())
                << meta.id;
        }
    }
}

TEST_F(ShippedLibraryTest, BatchesBeginWithDayKeys) {
    // Year, month 01 to 12, day 01 to 31, then a lowercase word: "2026-02-01-second" matches,
    // "2026-13-01-x" fails on the month.
    const QRegularExpression dayKey("^\\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\\d|3[01])-[a-z]+$");
    for (const std::string& batch : catalogue->batches()) {
        EXPECT_TRUE(dayKey.match(QString::fromStdString(batch)).hasMatch()) << batch;
    }
}

TEST_F(ShippedLibraryTest, PlayableLibrarySpansEveryDifficulty) {
    int big = 0;
    int huge = 0;
    std::set<std::string> difficulties;
    std::set<std::string> categories;
    int animated = 0;
    // Only active pictures count, so pictures that are superseded do not add to the spread.
    for (const PictureMeta& meta : catalogue->activePictures()) {
        const auto longer = std::max(meta.width, meta.height);
        big += longer >= 128;
        huge += longer >= 256;
        // Pictures without a difficulty tag count as "none", which must occur too.
        difficulties.insert(meta.difficultyTag().value_or("none"));
        categories.insert(meta.category);
        if (meta.animated) {
            ++animated;
            EXPECT_GE(meta.frames, 2) << meta.id;
            EXPECT_LE(meta.frames, 8) << meta.id;
        }
    }
    EXPECT_GE(big, 15);
    EXPECT_GE(huge, 5);
    EXPECT_GE(animated, 6);
    EXPECT_EQ(difficulties, (std::set<std::string>{"easy", "none", "medium", "hard"}));
    for (const std::string& known : Catalogue::knownCategories())
        EXPECT_TRUE(categories.contains(known)) << known;
}

TEST_F(ShippedLibraryTest, EasyVersionsAreSmallAndStandBesideOrReplaceTheirOriginal) {
    for (const PictureMeta& meta : catalogue->pictures()) {
        const auto longer = std::max(meta.width, meta.height);
        // Only ids ending in "-e32-v1" may replace another picture.
        if (!meta.id.ends_with("-e32-v1")) {
            EXPECT_FALSE(meta.replacesId.has_value()) << meta.id;
            continue;
        }
        EXPECT_GE(longer, 16) << meta.id;
        EXPECT_LE(longer, 32) << meta.id;
        // The suffix "-e32-v1" has 7 characters, so "x-e32-v1" gives the original id "x".
        const std::string original = meta.id.substr(0, meta.id.size() - 7);
        ASSERT_NE(catalogue->find(original), nullptr) << meta.id;
        if (meta.replacesId) {
            EXPECT_EQ(*meta.replacesId, original);
            // Where the easy version replaces its original, the catalogue must pick it as the
            // original's active replacement.
            EXPECT_EQ(catalogue->activeReplacementFor(original)->id, meta.id);
        }
    }
    // Both kinds occur: some originals give way, some keep their easy variant beside them.
    EXPECT_FALSE(catalogue->supersededIds().empty());
    // Fewer than 65 originals may be superseded.
    EXPECT_LT(catalogue->supersededIds().size(), 65u);
}

TEST_F(ShippedLibraryTest, PicturesAreCleanPixelArtWithFairParTimes) {
    for (const auto& [id, picture] : pictures) {
        SCOPED_TRACE(id);
        EXPECT_GE(picture.palette.size(), 3u);
        EXPECT_LE(picture.palette.size(), 36u);
        const int width = picture.width();
        const int height = picture.height();
        for (const pixfmt::PixFrame& frame : picture.frames) {
            int stray = 0;
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    // Cells are stored row by row, so cell (column, row) is at row × width +
                    // column.
                    const auto cell = frame.cells[static_cast<std::size_t>(row * width + column)];
                    if (cell == pixfmt::kEmptyCell) continue;
                    const auto same = [&](int c, int r) {
                        return c >= 0 && r >= 0 && c < width && r < height &&
                               frame.cells[static_cast<std::size_t>(r * width + c)] == cell;
                    };
                    // A painted cell counts as stray when none of its four neighbours, ignoring
                    // those off the grid, has the same colour; a lone dot in a 3 × 3 frame counts
                    // 1.
                    stray += !(same(column - 1, row) || same(column + 1, row) || same(column, row - 1) ||
                               same(column, row + 1));
                }
            }
            EXPECT_EQ(stray, 0);
        }
        // Every colour is used, so no palette chip stays empty.
        for (int count : picture.cellsPerColour()) EXPECT_GT(count, 0);
        // A careful child paints about a cell a second; par leaves room for that.
        EXPECT_GE(picture.par, picture.cellCount() + 30);
        EXPECT_LE(picture.par, 86'400);
    }
}

}  // namespace
}  // namespace tinterra

// Content service data made to hurt: every file stays under its size limit, yet each would
// crash, freeze or fill the game without the content limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <string>

#include "catalogue/content_rules.h"
#include "catalogue_source_fixture.h"
#include "platform/errors.h"
#include "support/files.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitError;
using testing::awaitValue;
using testing::folderSnapshot;
using testing::PublishedBatch;
using testing::samplePicture;

// Text built directly: the ordered JSON type would itself take minutes to build a key flood.
std::string deepArray(int depth) {
    // Bracket text of the given depth with nothing inside it, built without the JSON type.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Members "k0":0, "k1":0 and so on, with no braces, ready to be spliced into an object.
std::string keyFlood(int keys) {
    std::string members;
    for (int key = 0; key < keys; ++key) members += (key ? ",\"k" : "\"k") + std::to_string(key) + "\":0";
    return members;
}

// A JSON object text with `extra` spliced in as its last members.
std::string withMembers(const Json& object, const std::string& extra) {
    // The dumped object ends in its closing brace; it is dropped, the extra members are appended
    // after a comma, and the brace is put back, so the object must already have members.
    std::string text = object.dump();
    text.pop_back();
    return text + "," + extra + "}";
}

// A manifest text naming count batches b00000, b00001 and so on, each declaring the given number
// of pictures.
std::string entriesOf(int count, int pictures) {
    std::string list;
    for (int index = 0; index < count; ++index) {
        char id[32];
        std::snprintf(id, sizeof id, "b%05d", index);
        list += std::string(index ? "," : "") + "{\"id\":\"" + id +
                "\",\"count\":" + std::to_string(pictures) + "}";
    }
    return "{\"version\":1,\"batches\":[" + list + "]}";
}

// Builds on the CDN catalogue source fixture, which supplies the test server, the save folder,
// publish and makeSource.
class HostileContentTest : public testing::CdnCatalogueSourceTest {
protected:
    void serveText(const std::string& path, const std::string& text) {
        server->serve(QString::fromStdString(path), QByteArray::fromStdString(text));
    }

    // The second batch, published with a batch file of the given text.
    void publishSecondAs(const std::string& batchText) {
        publish({firstBatch, secondBatch});
        // Served after publish, so this text is what the second batch's file returns.
        serveText("batches/2026-02-01/batch.json", batchText);
    }

    // The second batch's file as a normal publish writes it; it is both the base for splicing and
    // the form expected once saved.
    Json secondBatchJson() const { return testing::batchJson("2026-02-01", {secondBatch.pictures[0].meta}); }
};

TEST_F(HostileContentTest, EachIsRefusedWithItsMessageAndNothingChanges) {
    publish({firstBatch});
    auto source = makeSource();
    // The catalogue, saved folder and batch list from this first good refresh are what every
    // refusal must leave untouched.
    const CataloguePtr before = awaitValue(source->refreshCatalogue());
    const auto savedBefore = folderSnapshot(saveDir.path());
    const Json manifest = testing::manifestJson({firstBatch, secondBatch});

    struct Case {
        const char* name;
        std::function<void()> serve;
        std::string message;
        // Counts only batch-file requests: a manifest refusal gives 0, and a bad second batch
        // gives 1 because the first batch is already kept.
        int batchFetches;  // batch files fetched before the refusal
    };
    const std::vector<Case> cases{
        {"manifest nested 100,000 deep",
         [&] {
             publish({firstBatch, secondBatch});
             // The nested array is added as the last member of an otherwise valid manifest.
             serveText("manifest.json", withMembers(manifest, "\"x\":" + deepArray(100'000)));
         },
         "Content is nested too deeply", 0},
        {"batch member nested 100,000 deep",
         [&] { publishSecondAs(withMembers(secondBatchJson(), "\"x\":" + deepArray(100'000))); },
         "Content is nested too deeply", 1},
        {"manifest with 95,000 keys",
         [&] {
             publish({firstBatch, secondBatch});
             serveText("manifest.json", withMembers(manifest, keyFlood(95'000)));
         },
         "Content object has too many members", 0},
        {"picture record with 300,000 keys",
         [&] {
             Json batch = secondBatchJson();
             std::string text = batch.dump();
             const std::string record = batch["pictures"][0].dump();
             // Points at the closing brace of the first picture record, so the flood lands inside
             // that record rather than in the batch object.
             const std::size_t at = text.find(record) + record.size() - 1;
             text.insert(at, "," + keyFlood(300'000));
             publishSecondAs(text);
         },
         "Content object has too many members", 1},
        {"1001 batches in the manifest", [&] { serveText("manifest.json", entriesOf(1001, 0)); },
         "Too many content batches", 0},
        {"1000 new batches beside the one kept", [&] { serveText("manifest.json", entriesOf(1000, 0)); },
         "Too many content batches", 0},
        {"21,000 pictures", [&] { serveText("manifest.json", entriesOf(21, 1000)); },
         "Content catalogue is too large", 0},
        {"batches past the kept catalogue's bytes",
         [&] {
             // Six batch files, each padded with 3.9 million bytes; the refusal comes after the
             // fifth is fetched, so the sixth is never requested.
             serveText("manifest.json", entriesOf(6, 0));
             for (int index = 0; index < 6; ++index) {
                 char id[32];
                 std::snprintf(id, sizeof id, "b%05d", index);
                 const Json empty{{"id", id}, {"count", 0}, {"pictures", Json::array()}};
                 serveText(std::string("batches/") + id + "/batch.json",
                           withMembers(empty, "\"padding\":\"" + std::string(3'900'000, 'p') + "\""));
             }
         },
         "Content catalogue is too large", 5},
        {"101 categories",
         [&] {
             std::vector<PictureMeta> records;
             for (int index = 0; index < 101; ++index) {
                 PictureMeta record = samplePicture("p" + std::to_string(index), "2026-02-01").meta;
                 record.category = "category" + std::to_string(index);
                 records.push_back(record);
             }
             Json counted = manifest;
             // The manifest count is raised to 101 to match the batch file, so the refusal comes
             // from the categories rather than a count mismatch.
             counted["batches"][1]["count"] = 101;
             publish({firstBatch, secondBatch});
             serveText("manifest.json", counted.dump());
             serveText("batches/2026-02-01/batch.json", testing::batchJson("2026-02-01", records).dump());
         },
         "Too many content categories", 1},
        {"ids differing only in case",
         [&] {
             Json counted = manifest;
             // The ids "fox" and "Fox" differ only in letter case, and the count is set to 2 to
             // match.
             counted["batches"][1]["count"] = 2;
             publish({firstBatch, secondBatch});
             serveText("manifest.json", counted.dump());
             serveText("batches/2026-02-01/batch.json",
                       testing::batchJson("2026-02-01", {samplePicture("fox", "2026-02-01").meta,
                                                         samplePicture("Fox", "2026-02-01").meta})
                           .dump());
         },
         "Invalid picture metadata", 1},
        {"a reserved device name",
         [&] {
             publishSecondAs(
                 testing::batchJson("2026-02-01", {samplePicture("nul", "2026-02-01").meta}).dump());
         },
         "Invalid picture metadata", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        // Clears the hits left by the first refresh and by earlier cases, so only this refresh's
        // requests are counted.
        server->resetHits();
        QSignalSpy changed(source.get(), &CatalogueSource::changed);
        EXPECT_EQ(awaitError<Error>(source->refreshCatalogue()), c.message);
        // The changed signal fires exactly once even for a refused refresh.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(source->catalogue(), before);
        EXPECT_EQ(source->savedBatches().size(), 1u);
        // Nothing in the save folder is written, removed or altered by a refusal.
        EXPECT_EQ(folderSnapshot(saveDir.path()), savedBefore);
        EXPECT_EQ(server->totalHits() - server->hits("manifest.json"), c.batchFetches);
    }

    // The same source takes good content afterwards.
    publish({firstBatch, secondBatch});
    // Confirms the refusals left the source able to accept a normal refresh.
    EXPECT_THAT(testing::ids(awaitValue(source->refreshCatalogue())->pictures()),
                ::testing::ElementsAre("fox", "cat", "dog", "moon", "star"));
}

// The received trees are never kept: what the kept catalogue holds is rebuilt from the fields
// that were checked, so an unknown member, however large, is gone after the refresh.
TEST_F(HostileContentTest, OnlyCheckedFieldsAreKept) {
    Json batch = secondBatchJson();
    // An unknown picture member of 100,000 characters and an unknown nested batch member, neither
    // of which may survive into the saved form.
    batch["pictures"][0]["unknown"] = std::string(100'000, 'u');
    batch["extra"] = Json::object({{"deep", Json::array({Json::array({1})})}});
    publishSecondAs(batch.dump());
    auto source = makeSource();
    awaitValue(source->refreshCatalogue());
    const QByteArray saved = testing::readFile(savedFile());
    EXPECT_FALSE(saved.contains("unknown")) << "the unknown member is not kept";
    EXPECT_FALSE(saved.contains("extra"));
    // The saved batch equals the plain batch JSON, so only the checked fields were rebuilt and
    // kept.
    EXPECT_EQ(source->savedBatches().at("2026-02-01"), secondBatchJson());

    // A restart reads what was kept and comes to the same catalogue.
    auto restarted = makeSource("https://127.0.0.1:1/api/");
    // The new source's catalogue from loadCatalogue has the same pictures as the refreshed one.
    EXPECT_EQ(awaitValue(restarted->loadCatalogue())->pictures(), source->catalogue()->pictures());
}

}  // namespace
}  // namespace tinterra

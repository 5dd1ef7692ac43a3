/*
 * Tests how the player's own pictures are kept, from their ids up to the catalogue and the delete
 * that clears their progress. CreationStore keeps a list (the index) and one picture file per
 * creation in a storage backend. It is exercised both over an in-memory backend and over real
 * files. CreationsCatalogueSource adds what the store holds to the shipped catalogue and passes on
 * the store's changes, while keepCreation, deleteCreation and sweepLeftoversOfDeletedCreations
 * work through a StateContainer. Many tests open a new store on the same storage to see what a
 * later start would read.
 */
#include "creations/creations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "../state/progress_fixtures.h"
#include "archive/completed_artwork_providers.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/content_rules.h"
#include "catalogue/creation_store.h"
#include "catalogue/creations_source.h"
#include "pixfmt/writer.h"
#include "platform/errors.h"
#include "state/file_storage_backend.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"
#include "support/files.h"
#include "support/images.h"
#include "support/run_task.h"

namespace tinterra {
namespace {

using testing::awaitError;
using testing::awaitValue;

// A 4 × 3 picture in two colours with one empty cell, as a photo would give.
pixfmt::PixPicture madePicture(const std::string& title) {
    // Every add gives the picture a new id, so the id set here is replaced. Only the title varies
    // between calls.
    pixfmt::PixPicture picture;
    picture.id = "my-made";
    picture.title = title;
    picture.palette = {"#CC3322", "#2244AA"};
    // Of the 12 cells, one is 255, the empty one. The tests expect the store to count 11 cells and
    // 2 colours.
    picture.frames = {{.width = 4, .height = 3, .cells = {0, 0, 1, 1, 0, 1, 1, 255, 0, 0, 1, 1}}};
    picture.par = 80;
    return picture;
}

std::vector<std::string> idsOf(const std::vector<PictureMeta>& records) {
    std::vector<std::string> ids;
    for (const PictureMeta& record : records) ids.push_back(record.id);
    return ids;
}

TEST(CreationIdTest, OnlyTheReservedPrefixMarksACreation) {
    // The prefix "my-" matches in any case but needs its dash. "my_cat", "mycat" and a bare "my"
    // are not creations, and neither is an id with "my-" further in.
    const std::vector<std::pair<std::string, bool>> cases{
        {"my-20261217-1", true}, {"MY-cat", true},   {"My-", true}, {"my", false},
        {"mycat", false},        {"cat-my-", false}, {"", false},   {"my_cat", false}};
    for (const auto& [id, creation] : cases) EXPECT_EQ(isCreationId(id), creation) << id;

    // A fresh id is a creation id and also passes the content id check. Two calls give different
    // ids.
    std::string fresh = CreationStore::newId();
    EXPECT_TRUE(isCreationId(fresh)) << fresh;
    EXPECT_TRUE(content::safeContentId(fresh)) << fresh;
    EXPECT_NE(CreationStore::newId(), fresh);
}

TEST(CreationIdTest, ContentMayNotUseACreationId) {
    // A record is refused as content when its id carries the creation prefix. The same record
    // under a plain id passes.
    PictureMeta record = creationRecord(madePicture("Cat"));
    record.id = "My-cat";
    record.batchId = "b1";
    EXPECT_THROW(content::checkPictureRecord(record), FormatError);
    record.id = "cat";
    EXPECT_NO_THROW(content::checkPictureRecord(record));
}

TEST(CatalogueCreationsTest, CreationsAreFoundButListedNowhereElse) {
    PictureMeta shipped = creationRecord(madePicture("Cat"));
    shipped.id = "cat";
    shipped.batchId = "b1";
    shipped.category = "cute";
    PictureMeta own = creationRecord(madePicture("Dog"));
    own.id = "my-dog";
    // One batch, one shipped picture in it, and one creation.
    const Catalogue catalogue({"b1"}, {shipped}, {own});

    ASSERT_NE(catalogue.find("my-dog"), nullptr);
    EXPECT_EQ(catalogue.find("my-dog")->title, "Dog");
    EXPECT_EQ(idsOf(catalogue.creations()), std::vector<std::string>{"my-dog"});
    // A creation can be found by id but appears in no shipped listing: not active, not newest, not
    // in the written category, and not in search results.
    EXPECT_EQ(idsOf(catalogue.activePictures()), std::vector<std::string>{"cat"});
    EXPECT_EQ(idsOf(catalogue.newest()), std::vector<std::string>{"cat"});
    EXPECT_EQ(idsOf(catalogue.inCategory(pixfmt::kWrittenCategory)), std::vector<std::string>{});
    // These translations hand back their text unchanged, so the search sees titles and tags as
    // written.
    const auto title = [](const std::string&, const std::string& text) { return text; };
    EXPECT_TRUE(catalogue
                    .search(
                        "dog", [](const std::string& tag) { return tag; }, title)
                    .empty());
}

class CreationStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryStorageBackend> backend = std::make_shared<MemoryStorageBackend>();
    std::shared_ptr<CreationStore> store = std::make_shared<CreationStore>(backend);
};

TEST_F(CreationStoreTest, KeptPicturesListNewestFirstAndLoadAsTheyWere) {
    int changes = 0;
    // The changed signal is counted to check that it fires once per add.
    QObject::connect(store.get(), &CreationStore::changed, [&] { ++changes; });
    const PictureMeta first = awaitValue(store->add(madePicture("First")));
    const PictureMeta second = awaitValue(store->add(madePicture("Second")));

    EXPECT_TRUE(isCreationId(first.id));
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(changes, 2);
    // Newest first: the second add heads the list.
    EXPECT_EQ(idsOf(awaitValue(store->list())), (std::vector<std::string>{second.id, first.id}));
    EXPECT_EQ(first.cells, 11);
    EXPECT_EQ(first.colours, 2);
    EXPECT_EQ(first.batchId, CreationStore::batchId);

    // A new store on the same storage (the next start) reads the same list and pictures.
    const auto again = std::make_shared<CreationStore>(backend);
    // The list the new store reads equals the one the first store holds.
    EXPECT_EQ(awaitValue(again->list()), awaitValue(store->list()));
    const PicturePtr loaded = awaitValue(again->load(first));
    pixfmt::PixPicture expected = madePicture("First");
    expected.id = first.id;
    // Compared as formatted pix text, the loaded picture is the one that was kept, under the id
    // the store gave it.
    EXPECT_EQ(pixfmt::formatPix(*loaded), pixfmt::formatPix(expected));
}

TEST_F(CreationStoreTest, RemovingForgetsThePictureAndDeletesItsFile) {
    const PictureMeta kept = awaitValue(store->add(madePicture("Kept")));
    const PictureMeta gone = awaitValue(store->add(madePicture("Gone")));
    awaitValue(store->remove(gone.id));
    // Removing an id that was never kept completes without an error.
    awaitValue(store->remove("my-never-made"));

    EXPECT_EQ(idsOf(awaitValue(store->list())), std::vector<std::string>{kept.id});
    EXPECT_FALSE(backend->entries().contains(CreationStore::pathFor(gone.id)));
    EXPECT_TRUE(backend->entries().contains(CreationStore::pathFor(kept.id)));
    // Loading a removed picture fails the same way a damaged one does.
    EXPECT_EQ(awaitError<FormatError>(store->load(gone)), "Damaged creation");
}

// A damaged list is set aside, never written over, and made again: from its backup, with the
// pictures kept after the backup was written, or from the picture files alone.
TEST_F(CreationStoreTest, ADamagedListIsSetAsideAndMadeAgain) {
    const PictureMeta first = awaitValue(store->add(madePicture("First")));
    QThread::msleep(2);  // without a list, only the time in their ids tells the pictures' order
    const PictureMeta second = awaitValue(store->add(madePicture("Second")));
    // The index after both adds, naming both pictures.
    const QByteArray whole = backend->entries().at(CreationStore::indexKey);
    const std::vector<std::string> both{second.id, first.id};
    // Four ways a list can be damaged: cut off mid-record, not an object, a version other than the
    // 1 the store writes, and a record holding only a non-creation id.
    const std::vector<QByteArray> damaged{"{\"version\":1,\"pictures\":[{\"id\":", "[]",
                                          "{\"version\":2,\"pictures\":[]}",
                                          "{\"version\":1,\"pictures\":[{\"id\":\"cat\"}]}"};
    struct Start {
        const char* what;
        std::optional<QByteArray> backup;
    };
    for (const QByteArray& bytes : damaged) {
        // Each damage is tried with three backups: the whole list, the list as it stood before the
        // second add, and none. With no backup, the picture files alone must give both ids back in
        // order.
        for (const Start& start : {Start{"with the whole list as its backup", whole},
                                   Start{"with a backup from before the newest picture",
                                         backend->backupEntries().at(CreationStore::indexKey)},
                                   Start{"without a backup", std::nullopt}}) {
            SCOPED_TRACE(bytes.toStdString() + " " + start.what);
            // Each case works on its own copy of the stored files, with only the index swapped for
            // the damaged bytes.
            std::map<QString, QByteArray> files = backend->entries();
            files[CreationStore::indexKey] = bytes;
            auto disk = std::make_shared<MemoryStorageBackend>(files);
            if (start.backup) {
                awaitValue(disk->write(CreationStore::indexKey, *start.backup));
                awaitValue(disk->write(CreationStore::indexKey, bytes));  // the backup is now *start.backup
            }
            // The reopened store lists both pictures, reports that it repaired the list, and keeps
            // the damaged bytes aside under the index key.
            const auto reopened = std::make_shared<CreationStore>(disk);
            EXPECT_EQ(idsOf(awaitValue(reopened->list())), both);
            EXPECT_TRUE(reopened->repaired());
            EXPECT_EQ(disk->setAside().at(CreationStore::indexKey), bytes)
                << "the damaged list is kept aside";
            // A second reopen finds a sound list and no repair, so the repaired list was written
            // back.
            const auto next = std::make_shared<CreationStore>(disk);
            EXPECT_EQ(idsOf(awaitValue(next->list())), both) << "the list was written again";
            EXPECT_FALSE(next->repaired());
            // Adding afterwards still puts the new picture at the head of the list.
            const PictureMeta added = awaitValue(next->add(madePicture("New")));
            EXPECT_EQ(idsOf(awaitValue(next->list())),
                      (std::vector<std::string>{added.id, second.id, first.id}));
        }
    }
}

// A delete cut short after the list forgot the picture leaves its file: the next start sweeps it.
TEST_F(CreationStoreTest, APictureFileTheListDoesNotNameIsSwept) {
    const PictureMeta kept = awaitValue(store->add(madePicture("Kept")));
    pixfmt::PixPicture orphan = madePicture("Orphan");
    // An id in creation form that the list does not name.
    orphan.id = "my-20200101-000000000-0001";
    awaitValue(backend->write(CreationStore::pathFor(orphan.id),
                              QByteArray::fromStdString(pixfmt::formatPix(orphan))));
    const auto reopened = std::make_shared<CreationStore>(backend);
    // Reopening leaves the listed picture alone and deletes the unlisted file.
    EXPECT_EQ(idsOf(awaitValue(reopened->list())), std::vector<std::string>{kept.id});
    EXPECT_FALSE(backend->entries().contains(CreationStore::pathFor(orphan.id)));
    EXPECT_TRUE(backend->entries().contains(CreationStore::pathFor(kept.id)));
}

// One more than the list may hold is refused with an error of its own.
TEST_F(CreationStoreTest, AFullListRefusesAnotherPicture) {
    Json pictures = Json::array();
    // Fills the index to the limit with distinct ids, numbered from 1000 up, written straight to
    // the backend.
    for (std::size_t i = 0; i < CreationStore::maxCreations; ++i) {
        PictureMeta record = creationRecord(madePicture("Mine"));
        record.id = "my-20260101-000000000-" + std::to_string(1000 + i);
        pictures.push_back(record.toJson());
    }
    awaitValue(
        backend->write(CreationStore::indexKey,
                       QByteArray::fromStdString(Json{{"version", 1}, {"pictures", pictures}}.dump())));
    // The add past the limit fails with CreationsFullError and leaves the list at its full size.
    EXPECT_EQ(awaitError<CreationsFullError>(store->add(madePicture("One more"))), "Too many creations");
    EXPECT_EQ(awaitValue(store->list()).size(), CreationStore::maxCreations);
}

TEST_F(CreationStoreTest, PictureFilesThatAreDamagedAreRefused) {
    const PictureMeta kept = awaitValue(store->add(madePicture("Kept")));
    // A picture file that is not a pix picture, or another picture's, is damaged too.
    awaitValue(backend->write(CreationStore::pathFor(kept.id), "PIX 1\nnot a picture"));
    EXPECT_EQ(awaitError<FormatError>(store->load(kept)), "Damaged creation");
    pixfmt::PixPicture other = madePicture("Other");
    other.id = "my-other";
    // A sound picture whose id is not the record's, put in the record's place.
    awaitValue(
        backend->write(CreationStore::pathFor(kept.id), QByteArray::fromStdString(pixfmt::formatPix(other))));
    EXPECT_EQ(awaitError<FormatError>(store->load(kept)), "Damaged creation");
}

TEST(CreationStoreFilesTest, TheFilesLiveUnderCreationsAndRemovingLeavesNoBackup) {
    QTemporaryDir folder;
    auto backend = std::make_shared<FileStorageBackend>(folder.path());
    auto store = std::make_shared<CreationStore>(backend);
    const PictureMeta first = awaitValue(store->add(madePicture("First")));
    const PictureMeta second = awaitValue(store->add(madePicture("Second")));
    // On disk, the store keeps its files in a creations folder: one <id>.pix per picture and
    // index.json for the list. The second add's write of the index leaves a .bak behind.
    const QString root = folder.path() + "/creations/";
    EXPECT_TRUE(QFile::exists(root + QString::fromStdString(first.id) + ".pix"));
    EXPECT_TRUE(QFile::exists(root + "index.json.bak")) << "the list was written twice";

    awaitValue(store->remove(first.id));
    // Removing deletes the picture file and leaves no .bak of it.
    EXPECT_FALSE(QFile::exists(root + QString::fromStdString(first.id) + ".pix"));
    EXPECT_FALSE(QFile::exists(root + QString::fromStdString(first.id) + ".pix.bak"));
    // A new backend on the same folder sees only the second picture.
    const auto reopened =
        std::make_shared<CreationStore>(std::make_shared<FileStorageBackend>(folder.path()));
    EXPECT_EQ(idsOf(awaitValue(reopened->list())), std::vector<std::string>{second.id});
}

// On the disk: a list damaged beside an intact backup, as the game found it, comes back whole.
TEST(CreationStoreFilesTest, ADamagedListOnDiskComesBackFromItsBackup) {
    QTemporaryDir folder;
    // The first store and its backend go away at the end of this lambda, before the index is
    // damaged.
    const PictureMeta first = [&] {
        auto store = std::make_shared<CreationStore>(std::make_shared<FileStorageBackend>(folder.path()));
        const PictureMeta made = awaitValue(store->add(madePicture("First")));
        awaitValue(store->add(madePicture("Second")));
        return made;
    }();
    const QString index = folder.path() + "/creations/index.json";
    // The index is cut off mid-record, beside the .bak that the two adds left.
    testing::writeFile(index, "{\"version\":1,\"pictures\":[{\"id\"");
    auto reopened = std::make_shared<CreationStore>(std::make_shared<FileStorageBackend>(folder.path()));
    const std::vector<PictureMeta> listed = awaitValue(reopened->list());
    ASSERT_EQ(listed.size(), 2u);
    // Both pictures come back newest first: the first picture last, the second at the front.
    EXPECT_EQ(listed.back().id, first.id);
    EXPECT_EQ(listed.front().title, "Second");
    // The damaged index is set aside as exactly one index.json.corrupt-* file.
    EXPECT_EQ(QDir(folder.path() + "/creations").entryList({"index.json.corrupt-*"}).size(), 1);
}

// Operations asked for together run one after the other: a list asked for after an add sees it.
TEST(CreationStoreFilesTest, OperationsRunOneAtATimeInTheOrderAsked) {
    QTemporaryDir folder;
    auto store = std::make_shared<CreationStore>(std::make_shared<FileStorageBackend>(folder.path()));
    const PictureMeta gone = awaitValue(store->add(madePicture("Gone")));
    auto together = [](std::shared_ptr<CreationStore> s,
                       std::string id) -> QCoro::Task<std::vector<PictureMeta>> {
        // All three operations are asked for before any is awaited, so only the store's own
        // ordering lets the list see both the add and the remove.
        auto adding = s->add(madePicture("Added"));
        auto removing = s->remove(id);
        auto listing = s->list();
        co_await std::move(adding);
        co_await std::move(removing);
        co_return co_await std::move(listing);
    };
    const std::vector<PictureMeta> listed = awaitValue(together(store, gone.id));
    // The removed picture is gone and the added one is there.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().title, "Added");
}

class CreationsSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryStorageBackend> backend = std::make_shared<MemoryStorageBackend>();
    std::shared_ptr<CreationStore> store = std::make_shared<CreationStore>(backend);
    // Shipped content comes from the asset folder at its default root, with creations from the
    // in-memory store beside it.
    std::shared_ptr<CreationsCatalogueSource> source = std::make_shared<CreationsCatalogueSource>(
        std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot()), store);
};

TEST_F(CreationsSourceTest, TheCatalogueCarriesCreationsWithPicturesAndThumbnails) {
    // The shipped count before any creation exists, to check that creations are not added to it.
    const std::size_t shipped = awaitValue(source->loadCatalogue())->pictures().size();
    int changes = 0;
    QObject::connect(source.get(), &CatalogueSource::changed, [&] { ++changes; });
    const PictureMeta record = awaitValue(store->add(madePicture("Mine")));
    // An add in the store reaches the source as one changed signal.
    EXPECT_EQ(changes, 1);

    const CataloguePtr catalogue = awaitValue(source->loadCatalogue());
    EXPECT_EQ(catalogue->pictures().size(), shipped);
    EXPECT_EQ(idsOf(catalogue->creations()), std::vector<std::string>{record.id});
    EXPECT_EQ(awaitValue(source->loadPicture(record))->title, "Mine");

    for (const bool colour : {true, false}) {
        // Thumbnails come back as encoded image data, both in colour and without.
        const QImage thumbnail = QImage::fromData(awaitValue(source->loadThumbnail(record, colour)));
        ASSERT_FALSE(thumbnail.isNull());
        // The 4 × 3 picture makes the width times 3 equal the height times 4.
        EXPECT_EQ(thumbnail.width() * 3, thumbnail.height() * 4) << "the picture's shape";
        // Near the top-left corner, the cells hold palette entry 0: #CC3322 in colour, and an even
        // grey without.
        const QColor first = thumbnail.pixelColor(1, 1);
        if (colour) {
            EXPECT_EQ(first, QColor("#CC3322"));
        } else {
            EXPECT_EQ(first.red(), first.green());
            EXPECT_EQ(first.green(), first.blue());
        }
        // The right edge at half height falls in row 1, column 3, which is the one 255 cell.
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() - 1, thumbnail.height() / 2).alpha(), 0)
            << "the empty cell stays clear";
    }
}

TEST_F(CreationsSourceTest, ADamagedListLeavesTheContentShowing) {
    // Plain text where the index should be.
    awaitValue(backend->write(CreationStore::indexKey, "not json"));
    const CataloguePtr catalogue = awaitValue(source->loadCatalogue());
    EXPECT_FALSE(catalogue->pictures().empty());
    // The damaged list costs only the creations.
    EXPECT_TRUE(catalogue->creations().empty());
}

class DeleteCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The progress store and the storage both sit on the memory backend, and the container is
        // handed them in place of its own.
        storage = std::make_shared<AppStorage>(backend);
        progress = std::make_shared<ProgressStore>(storage, "2026-12-17");
        container = std::make_unique<StateContainer>(std::vector<Override>{
            appStorageProvider.overrideWithValue(storage), progressProvider.overrideWithValue(progress)});
    }

    std::shared_ptr<MemoryStorageBackend> backend = std::make_shared<MemoryStorageBackend>();
    std::shared_ptr<AppStorage> storage;
    std::shared_ptr<ProgressStore> progress;
    std::unique_ptr<StateContainer> container;
};

TEST_F(DeleteCreationTest, ThePictureItsProgressAndItsImageGoTogether) {
    // Both pictures are kept through the container, so the catalogue knows them.
    const std::string kept = awaitValue(keepCreation(*container, madePicture("Kept")));
    const std::string gone = awaitValue(keepCreation(*container, madePicture("Gone")));
    progress->save(kept, testing::startedRecord(11, 3));
    progress->save(gone, testing::completeRecord(11));
    const QString image = CompletedArtworkArchive::pathFor(gone);
    // A finished image for the picture about to be deleted, at the archive's path for it.
    awaitValue(backend->write(image, testing::pngOf(QImage(4, 3, QImage::Format_ARGB32))));

    awaitValue(deleteCreation(*container, gone));

    EXPECT_EQ(progress->state().of(gone), nullptr);
    EXPECT_NE(progress->state().of(kept), nullptr);
    // The last played id no longer points at the deleted picture.
    EXPECT_NE(progress->state().lastPlayedId, gone);
    EXPECT_FALSE(backend->entries().contains(image));
    const CataloguePtr catalogue = awaitValue(container->future(catalogueProvider));
    EXPECT_EQ(idsOf(catalogue->creations()), std::vector<std::string>{kept});
    EXPECT_EQ(catalogue->find(gone), nullptr);
    // An id without the creation prefix is refused with ArgumentError.
    EXPECT_THROW(awaitValue(deleteCreation(*container, "cat")), ArgumentError);
}

// A crash cut the delete short once the list had forgotten the picture: the next start finishes
// it, and leaves everything of the pictures still kept (and of content pictures) alone.
TEST_F(DeleteCreationTest, WhatACutShortDeleteLeftIsSweptAtTheNextStart) {
    const std::string kept = awaitValue(keepCreation(*container, madePicture("Kept")));
    const std::string gone = awaitValue(keepCreation(*container, madePicture("Gone")));
    const std::string imageOnly = "my-20200101-000000000-0002";  // its progress went, its image stayed
    progress->save(kept, testing::completeRecord(11));
    progress->save(gone, testing::completeRecord(11));
    progress->save("cat", testing::startedRecord(11, 3));
    // Each of the three ids gets a finished image. Only the kept picture's image must survive.
    for (const std::string& id : {kept, gone, imageOnly})
        awaitValue(backend->write(CompletedArtworkArchive::pathFor(id),
                                  testing::pngOf(QImage(4, 3, QImage::Format_ARGB32))));
    awaitValue(container->read(creationStoreProvider)->remove(gone));  // then the crash

    // The sweep drops progress and images for creation ids the list no longer names. It leaves the
    // kept picture and the content picture "cat" as they were.
    awaitValue(sweepLeftoversOfDeletedCreations(*container));

    EXPECT_EQ(progress->state().of(gone), nullptr);
    EXPECT_NE(progress->state().of(kept), nullptr);
    EXPECT_NE(progress->state().of("cat"), nullptr);
    EXPECT_FALSE(backend->entries().contains(CompletedArtworkArchive::pathFor(gone)));
    EXPECT_FALSE(backend->entries().contains(CompletedArtworkArchive::pathFor(imageOnly)));
    EXPECT_TRUE(backend->entries().contains(CompletedArtworkArchive::pathFor(kept)));
}

}  // namespace
}  // namespace tinterra

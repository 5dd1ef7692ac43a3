/*
 * Tests picture fingerprints and restoring a PaintController from a saved PictureProgress. The
 * fingerprint checks compare pictureFingerprint with a separately written hash and with fixed
 * values. The Restore fixture records a short attempt on one small picture and snapshots it with
 * toProgress. The tests rebuild a controller from that record, from a finished record, or from
 * altered copies. Altered records must be rejected during construction with a FormatError whose
 * message names the kind of mismatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "game/picture_fingerprint.h"
#include "paint_fixture.h"
#include "platform/errors.h"
#include "state/picture_progress.h"

namespace tinterra::test {
namespace {

// FNV-1a over the ASCII header (one UTF-16 unit per character here) and the cell bytes, written
// out independently of the code under test.
std::string referenceFingerprint(const std::string& header, const std::vector<std::uint8_t>& cells) {
    // 2166136261 and 16777619 are the 32-bit FNV offset basis and prime. Each byte is XORed in and
    // then multiplied, wrapping modulo 2^32 in the unsigned type.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : header) hash = (hash ^ c) * 16777619u;
    for (const std::uint8_t cell : cells) hash = (hash ^ cell) * 16777619u;
    std::ostringstream text;
    // std::hex prints lowercase and without leading zeros.
    text << "v1-" << std::hex << hash;
    return text.str();
}

TEST(Fingerprint, OfSmallKnownPictures) {
    const auto picture = pictureFromRows({"01", "1."}, 2, 60);
    // Header is width, height, par and the palette entries, then ':'. The cells are palette
    // indices with 255 for '.'.
    EXPECT_EQ(pictureFingerprint(*picture), referenceFingerprint("2,2,60,#FF0000#00FF00:", {0, 1, 1, 255}));
    EXPECT_EQ(pictureFingerprint(*picture), "v1-58293be0");

    auto single = std::make_shared<pixfmt::PixPicture>(*pictureFromRows({"0"}, 1, 7));
    single->palette = {"#0A0B0C"};
    EXPECT_EQ(pictureFingerprint(*single), "v1-6f8af635");
    // Only the first frame counts.
    single->frames.push_back(pixfmt::PixFrame{1, 1, {255}});
    EXPECT_EQ(pictureFingerprint(*single), "v1-6f8af635");
    // Palette, par and cells all change it.
    auto other = std::make_shared<pixfmt::PixPicture>(*picture);
    // Changing only par changes the fingerprint.
    other->par = 61;
    EXPECT_NE(pictureFingerprint(*other), pictureFingerprint(*picture));
}

class Restore : public ::testing::Test {
protected:
    // A picture "01" / "1." with par 60 and a record of it: cell 0 painted, cell 1 wrong (colour 0).
    std::shared_ptr<const pixfmt::PixPicture> picture = pictureFromRows({"01", "1."}, 2, 60);

    // The press on (0, 0) paints cell 0 and finishes colour 0, which moves the selection to 1.
    // select(0) takes colour 0 back, so the press on cell 1 (colour 1) is wrong. The play timer
    // then runs 4200 ms.
    PictureProgress record() {
        PaintFixture f;
        PaintController& c = f.make(picture);
        c.strokeStart(0, 0);
        c.select(0);
        c.strokeStart(1, 0);
        c.startTimer();
        f.clock.advanceMs(4200);
        // View offset x, y and scale are stored as given.
        return c.toProgress(12.5, -3.0, 40.0);
    }

    static PictureProgress withMasks(const PictureProgress& base, std::vector<std::uint8_t> painted,
                                     std::vector<std::uint8_t> wrong, std::int64_t cellsDone) {
        return base.copyWith(Mask(std::move(painted)), Mask(std::move(wrong)),
                             PictureProgressChanges{.cellsDone = cellsDone});
    }
};

TEST_F(Restore, TheSnapshotCarriesTheRunAndTheView) {
    const PictureProgress saved = record();
    EXPECT_EQ(saved.painted.vector(), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    // wrong[1] = 0 records wrong colour 0 on cell 1.
    EXPECT_EQ(saved.wrong.vector(), (std::vector<std::uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(saved.cellsDone, 1);
    EXPECT_EQ(saved.cellCount, 3);
    // One painted cell plus 10 for finishing colour 0.
    EXPECT_EQ(saved.score, 1 + 10);
    EXPECT_EQ(saved.combo, 0);
    EXPECT_EQ(saved.mistakes, 1);
    EXPECT_EQ(saved.elapsedMs, 4200);
    EXPECT_EQ(saved.selected, 0);
    EXPECT_EQ(saved.bucketsLeft, 3);
    EXPECT_EQ(saved.viewOffsetX, 12.5);
    EXPECT_EQ(saved.viewOffsetY, -3.0);
    EXPECT_EQ(saved.viewScale, 40.0);
    EXPECT_EQ(saved.fingerprint, pictureFingerprint(*picture));
    EXPECT_TRUE(saved.runId.has_value());
    EXPECT_FALSE(saved.finishedRunId.has_value());
    EXPECT_FALSE(saved.bestTimeMs.has_value());
    EXPECT_EQ(saved.timesFinished, 0);
    EXPECT_EQ(saved.bestStars, 0);
    // It survives the save format unchanged.
    EXPECT_EQ(PictureProgress::fromJson(saved.toJson()), saved);
}

TEST_F(Restore, ARestoredControllerContinuesWhereTheRecordEnded) {
    const PictureProgress saved = record();
    PaintFixture f;
    PaintController& c = f.make(picture, &saved);
    EXPECT_EQ(c.runId(), *saved.runId);
    EXPECT_EQ(c.painted(), saved.painted.vector());
    EXPECT_EQ(c.wrongCells(), std::set<int>{1});
    EXPECT_EQ(c.wrongVersion(), 1);
    EXPECT_EQ(c.score(), 11);
    EXPECT_EQ(c.mistakes(), 1);
    EXPECT_EQ(c.elapsedMs(), 4200);
    // Colour 0 is finished, so the selection moves on to colour 1.
    EXPECT_EQ(c.selected(), 1);
    EXPECT_EQ(std::vector<int>(c.paintOrder().begin(), c.paintOrder().end()), std::vector<int>{0});
    EXPECT_EQ(c.paintedLengths(), (std::vector<int>{1, 0}));
    // Restoring emits no events and replays no effects.
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(c.recentFx().empty());
    c.startTimer();
    f.clock.advanceMs(800);
    // 4200 restored plus 800 of new play.
    EXPECT_EQ(c.elapsedMs(), 5000);
    // Colour 1 is selected, so both remaining colour-1 cells paint correctly and finish the
    // picture.
    c.strokeStart(1, 0);
    c.strokeStart(0, 1);
    EXPECT_TRUE(c.done());
}

TEST_F(Restore, RecordsWithoutAFingerprintAreAccepted) {
    PictureProgress saved = record();
    saved.fingerprint.reset();
    PaintFixture f;
    // A record without a fingerprint is accepted for this picture.
    EXPECT_NO_THROW(f.make(picture, &saved));
}

TEST_F(Restore, AFinishedRecordRestoresAsDoneWithItsStars) {
    PaintFixture painter;
    PaintController& first = painter.make(picture);
    first.strokeStart(0, 0);
    first.select(1);
    first.strokeStart(1, 0);
    first.strokeStart(0, 1);
    ASSERT_TRUE(first.done());
    // Default view arguments.
    const PictureProgress saved = first.toProgress();
    PaintFixture f;
    PaintController& c = f.make(picture, &saved);
    EXPECT_TRUE(c.done());
    EXPECT_EQ(c.stars(), 3);
    c.startTimer();
    f.clock.advanceMs(1000);
    // The play timer does not advance for a picture restored as done.
    EXPECT_EQ(c.elapsedMs(), 0);
}

TEST_F(Restore, RecordsThatDoNotFitAreRefusedWithTheirMessage) {
    const std::string mismatch = "Saved painting does not match this picture";
    const std::string invalidCell = "Saved painting has an invalid cell";
    const std::string invalidCount = "Invalid painted cell count";
    struct Case {
        const char* name;
        std::function<PictureProgress(const PictureProgress&)> change;
        std::string message;
    };
    // The first cases fail the record as a whole, the later ones a cell's contents or the painted
    // count.
    const Case cases[] = {
        {"masks too short",
         [](const PictureProgress& r) {
             // 3 entries for a 4-position grid.
             return withMasks(r, {1, 0, 0}, {255, 0, 255}, 1);
         },
         mismatch},
        {"other cell count",
         [](const PictureProgress& r) {
             // cellCount is changed through the JSON form of the record.
             return PictureProgress::fromJson([&] {
                 auto json = r.toJson();
                 json["cellCount"] = 4;
                 return json;
             }());
         },
         mismatch},
        {"other fingerprint",
         [](const PictureProgress& r) {
             auto json = r.toJson();
             json["fingerprint"] = "v1-1234";
             return PictureProgress::fromJson(json);
         },
         mismatch},
        {"selected beyond the palette",
         [](const PictureProgress& r) { return r.copyWith(r.painted, r.wrong, {.selected = 2}); }, mismatch},
        {"negative score",
         [](const PictureProgress& r) { return r.copyWith(r.painted, r.wrong, {.score = -1}); }, mismatch},
        {"four buckets",
         [](const PictureProgress& r) { return r.copyWith(r.painted, r.wrong, {.bucketsLeft = 4}); },
         mismatch},
        {"negative time",
         [](const PictureProgress& r) { return r.copyWith(r.painted, r.wrong, {.elapsedMs = -5}); },
         mismatch},
        {"painted empty cell",
         [](const PictureProgress& r) {
             // Position 3 is the '.' of the picture.
             return withMasks(r, {1, 0, 0, 1}, {255, 255, 255, 255}, 2);
         },
         invalidCell},
        {"wrong colour on an empty cell",
         [](const PictureProgress& r) {
             return withMasks(r, {0, 0, 0, 0}, {255, 255, 255, 1}, 0);
         },
         invalidCell},
        {"painted and wrong",
         [](const PictureProgress& r) {
             // Cell 0 is marked both painted and wrong.
             return withMasks(r, {1, 0, 0, 0}, {1, 255, 255, 255}, 1);
         },
         invalidCell},
        {"painted value 2",
         [](const PictureProgress& r) {
             return withMasks(r, {2, 0, 0, 0}, {255, 255, 255, 255}, 2);
         },
         invalidCell},
        {"wrong colour beyond the palette",
         [](const PictureProgress& r) {
             // The palette has only colours 0 and 1.
             return withMasks(r, {0, 0, 0, 0}, {255, 2, 255, 255}, 0);
         },
         invalidCell},
        {"painted count off by one",
         [](const PictureProgress& r) {
             // The mask shows cells 0 and 1 painted while cellsDone says 1.
             return withMasks(r, {1, 1, 0, 0}, {255, 255, 255, 255}, 1);
         },
         invalidCount},
    };
    const PictureProgress base = record();
    for (const Case& test : cases) {
        const PictureProgress bad = test.change(base);
        PaintFixture f;
        try {
            // Acceptance fails through ADD_FAILURE. An exception other than FormatError escapes
            // the try and fails the test.
            f.make(picture, &bad);
            ADD_FAILURE() << test.name << ": accepted";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.what(), test.message) << test.name;
        }
    }
}

}  // namespace
}  // namespace tinterra::test

/*
 * Tests how CatalogueThumbnail loads a picture's thumbnail from the catalogue source in the
 * fixture's state container. The load starts only when the widget is first painted in view. A
 * spinner shows while it loads, a retry button shows after a failed or undecodable reply, and the
 * decoded image is drawn by its fit. ThumbnailSource steers each case: `holdReplies` lets a test
 * complete replies in any order, `failing` and `replyBytes` force failures, and `setSource` swaps
 * the provider. This is how the tests check that a reply is dropped once the picture or source has
 * changed or the widget is gone.
 */
#include "controls/catalogue_thumbnail.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/icon_button.h"
#include "app/progress_spinner.h"
#include "controls_fixture.h"

namespace tinterra {
namespace {

using testing::ControlsTest;
using testing::near;
using testing::pictureMeta;
using testing::pngOf;
using testing::renderOver;
using testing::ThumbnailSource;
using testing::waitUntil;
using State = CatalogueThumbnail::LoadState;

class ThumbnailTest : public ControlsTest {
protected:
    // Parents the thumbnail to `host`, which deletes it when the fixture ends if the test doesn't.
    // Sets a 40x40 box, shows it and waits for the first paint, so callers can count on a request
    // already being made.
    CatalogueThumbnail* make(const PictureMeta& meta, bool colour, ThumbnailFit fit = ThumbnailFit::contain) {
        auto* thumbnail = new CatalogueThumbnail(*container, frames, meta, colour, fit, &host);
        thumbnail->setGeometry(0, 0, 40, 40);
        thumbnail->show();
        // Its first paint starts the load.
        EXPECT_TRUE(waitUntil([thumbnail] { return thumbnail->loadState() != State::notStarted; }));
        return thumbnail;
    }

    // Loaded or failed: a thumbnail starts loading once it has been painted.
    static bool settled(CatalogueThumbnail* thumbnail) {
        // Only reports that a final state was reached; callers check `loadState()` themselves to
        // tell loaded from failed.
        return waitUntil([thumbnail] {
            const State state = thumbnail->loadState();
            return state == State::loaded || state == State::failed;
        });
    }

    // Reads the decoded image, not the rendered widget, so neither fit nor backdrop affects it.
    // The served PNGs are one colour, so pixel (0, 0) gives that colour.
    static QColor imageColour(CatalogueThumbnail* thumbnail) { return thumbnail->image().pixelColor(0, 0); }
};

// Sets the geometry without showing the widget, to prove that building it alone sends no request.
TEST_F(ThumbnailTest, LoadsOnFirstDisplayShowingASpinnerUntilTheImageArrives) {
    source->holdReplies = true;
    auto* thumbnail =
        new CatalogueThumbnail(*container, frames, pictureMeta("owl"), true, ThumbnailFit::contain, &host);
    thumbnail->setGeometry(0, 0, 40, 40);
    EXPECT_EQ(thumbnail->loadState(), State::notStarted);
    EXPECT_TRUE(source->requests.empty());

    thumbnail->show();
    // The request goes out through the event loop after showing, so the test polls for it.
    ASSERT_TRUE(waitUntil([&] { return !source->requests.empty(); }));
    ASSERT_EQ(source->requests.size(), 1u);
    EXPECT_EQ(source->requests[0].id, "owl");
    EXPECT_TRUE(source->requests[0].colour);
    EXPECT_EQ(thumbnail->loadState(), State::loading);
    auto* spinner = thumbnail->findChild<ProgressSpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    // A 20x20 spinner centred in the 40x40 box sits at (10, 10).
    EXPECT_EQ(spinner->size(), QSize(20, 20));
    EXPECT_EQ(spinner->geometry().center(), thumbnail->rect().center());

    // Completing the held reply resumes the source's coroutine with the red colour PNG.
    source->held[0].complete(pngOf(ThumbnailSource::colourThumbnail));
    ASSERT_TRUE(settled(thumbnail));
    EXPECT_EQ(thumbnail->loadState(), State::loaded);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(thumbnail->retryButton(), nullptr);  // made only for a failure
    // The title that `pictureMeta` builds from the id becomes the accessible name.
    EXPECT_EQ(thumbnail->accessibleName(), "Picture owl");
    // Sampled at the box's centre with a tolerance of 2 for scaling.
    EXPECT_TRUE(near(renderOver(*thumbnail).pixelColor(20, 20), ThumbnailSource::colourThumbnail, 2));
}

TEST_F(ThumbnailTest, AFailedOrUndecodableLoadOffersARetryThatLoadsAgain) {
    struct Case {
        const char* name;
        bool failing;
        std::optional<QByteArray> bytes;
    };
    for (const Case& c : {Case{"request fails", true, std::nullopt},
                          Case{"bytes are no image", false, QByteArray("not a png at all")}}) {
        // Cleared per case so the count of 2 after the retry counts only this thumbnail's
        // requests.
        source->requests.clear();
        source->failing = c.failing;
        source->replyBytes = c.bytes;
        auto* thumbnail = make(pictureMeta("fox"), false);
        ASSERT_TRUE(settled(thumbnail)) << c.name;
        EXPECT_EQ(thumbnail->loadState(), State::failed) << c.name;
        ASSERT_NE(thumbnail->retryButton(), nullptr) << c.name;
        EXPECT_TRUE(thumbnail->retryButton()->isVisible()) << c.name;
        // The title is wrapped in Unicode first-strong and pop directional isolates so it keeps
        // its own direction inside the sentence.
        EXPECT_EQ(thumbnail->retryButton()->toolTip(), "Try loading \u2068Picture fox\u2069 again") << c.name;

        source->failing = false;
        source->replyBytes.reset();
        QTest::mouseClick(thumbnail->retryButton(), Qt::LeftButton);
        // The click sends the new request before any event processing, so the count is checked
        // before waiting.
        EXPECT_EQ(source->requests.size(), 2u) << c.name;
        ASSERT_TRUE(settled(thumbnail)) << c.name;
        EXPECT_EQ(thumbnail->loadState(), State::loaded) << c.name;
        // The button is kept after a retry and only hidden.
        EXPECT_FALSE(thumbnail->retryButton()->isVisible()) << c.name;
        // Not colour, so the reply is the grey PNG, matched exactly.
        EXPECT_TRUE(near(imageColour(thumbnail), ThumbnailSource::greyThumbnail, 0)) << c.name;
        delete thumbnail;
    }
}

TEST_F(ThumbnailTest, AThumbnailOutOfViewWaitsUntilItIsScrolledTo) {
    auto* thumbnail =
        new CatalogueThumbnail(*container, frames, pictureMeta("owl"), false, ThumbnailFit::contain, &host);
    // `host` is 640 high, so the box starts 100 pixels past the visible bottom and is never
    // painted.
    thumbnail->setGeometry(0, host.height() + 100, 40, 40);  // below the window's edge
    thumbnail->show();
    testing::settleEvents();
    EXPECT_TRUE(source->requests.empty());
    EXPECT_EQ(thumbnail->loadState(), State::notStarted);

    // Moving it into view triggers the paint that starts the load.
    thumbnail->move(0, 0);
    ASSERT_TRUE(settled(thumbnail));
    EXPECT_EQ(source->requests.size(), 1u);
    EXPECT_EQ(thumbnail->loadState(), State::loaded);
}

TEST_F(ThumbnailTest, ANewPictureLoadsAgainOnlyWhenIdBatchOrColourChange) {
    struct Case {
        const char* name;
        std::function<void(PictureMeta&, bool&)> change;
        bool reloads;
    };
    const std::vector<Case> cases{
        {"same picture, new title", [](PictureMeta& m, bool&) { m.title = "Renamed"; }, false},
        {"same picture, new tags", [](PictureMeta& m, bool&) { m.tags = {"cute"}; }, false},
        {"another id", [](PictureMeta& m, bool&) { m.id = "cat"; }, true},
        {"another batch", [](PictureMeta& m, bool&) { m.batchId = "2026-02-01"; }, true},
        {"now in colour", [](PictureMeta&, bool& colour) { colour = true; }, true},
    };
    // A fresh thumbnail and cleared request list per case keep the expected counts at 1 or 2.
    for (const Case& c : cases) {
        source->requests.clear();
        auto* thumbnail = make(pictureMeta("owl"), false);
        ASSERT_TRUE(settled(thumbnail));
        PictureMeta meta = pictureMeta("owl");
        bool colour = false;
        c.change(meta, colour);
        thumbnail->setPicture(meta, colour);
        ASSERT_TRUE(settled(thumbnail));
        EXPECT_EQ(source->requests.size(), c.reloads ? 2u : 1u) << c.name;
        EXPECT_EQ(thumbnail->loadState(), State::loaded) << c.name;
        // Even without a reload, the stored meta takes the new title or tags.
        EXPECT_EQ(thumbnail->meta(), meta) << c.name;
        if (c.reloads) {
            EXPECT_EQ(source->requests.back().id, meta.id) << c.name;
            EXPECT_EQ(source->requests.back().batchId, meta.batchId) << c.name;
            EXPECT_EQ(source->requests.back().colour, colour) << c.name;
        }
        delete thumbnail;
    }
}

TEST_F(ThumbnailTest, AnotherCatalogueSourceRestartsTheLoad) {
    source->holdReplies = true;
    auto* thumbnail = make(pictureMeta("owl"), true);
    ASSERT_EQ(source->requests.size(), 1u);

    auto next = std::make_shared<ThumbnailSource>();
    // Invalidating and flushing the provider makes the thumbnail ask the new source at once. That
    // source doesn't hold replies, so it answers with its red PNG.
    setSource(next);
    ASSERT_EQ(next->requests.size(), 1u);
    EXPECT_EQ(thumbnail->loadState(), State::loading);
    // The first source answering late changes nothing: its load was forgotten.
    source->held[0].complete(pngOf(QColor(Qt::blue)));
    ASSERT_TRUE(waitUntil([&] { return thumbnail->loadState() == State::loaded; }));
    EXPECT_TRUE(near(imageColour(thumbnail), ThumbnailSource::colourThumbnail, 0));

    // The same source again is no change.
    setSource(next);
    EXPECT_EQ(next->requests.size(), 1u);
}

TEST_F(ThumbnailTest, AnAnswerForAnEarlierPictureIsDropped) {
    source->holdReplies = true;
    auto* thumbnail = make(pictureMeta("owl"), false);
    thumbnail->setPicture(pictureMeta("cat"), false);
    ASSERT_EQ(source->requests.size(), 2u);
    // The newer reply (index 1, for "cat") finishes first, then the older one arrives and must not
    // overwrite it.
    source->held[1].complete(pngOf(QColor(Qt::green)));
    ASSERT_TRUE(settled(thumbnail));
    source->held[0].complete(pngOf(QColor(Qt::blue)));
    testing::settleEvents();
    EXPECT_EQ(thumbnail->loadState(), State::loaded);
    EXPECT_TRUE(near(imageColour(thumbnail), QColor(Qt::green), 0));
}

TEST_F(ThumbnailTest, ALoadThatEndsAfterTheThumbnailIsGoneIsIgnored) {
    source->holdReplies = true;
    auto* thumbnail = make(pictureMeta("owl"), false);
    ASSERT_EQ(source->requests.size(), 1u);
    // Deleting while the reply is held checks that completing it later touches nothing.
    delete thumbnail;
    source->held[0].complete(pngOf(QColor(Qt::blue)));
    testing::settleEvents();
    EXPECT_TRUE(host.findChildren<CatalogueThumbnail*>().isEmpty());
}

// In the 40x40 box, contain scales the 4x2 image by 10 to 40x20 between y 10 and y 30. Its left
// half is transparent, so (5, 20) shows white and (35, 20) shows blue. At (20, 3) the black
// backdrop shows, so white is laid only under the image. Cover scales it to 80x40, and the cases
// expect the middle 40 columns to be kept. Thumbnail x 8 then maps to scaled x 28 (transparent,
// white) and x 38 maps to 58 (blue). A tolerance of 16 allows for smoothing.
TEST_F(ThumbnailTest, DrawsTheImageByItsFitOverWhite) {
    // A wide image, half transparent: transparent pixels show white.
    QImage wide(4, 2, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        wide.setPixelColor(2, y, Qt::blue);
        wide.setPixelColor(3, y, Qt::blue);
    }
    source->replyBytes = pngOf(wide);
    struct Case {
        ThumbnailFit fit;
        QPoint point;
        QColor expected;
    };
    const std::vector<Case> cases{
        {ThumbnailFit::contain, {5, 20}, Qt::white},  // the transparent half, on white
        {ThumbnailFit::contain, {35, 20}, Qt::blue},
        {ThumbnailFit::contain, {20, 3}, Qt::black},  // above the image: nothing drawn
        {ThumbnailFit::cover, {8, 3}, Qt::white},     // the image fills the height...
        {ThumbnailFit::cover, {38, 20}, Qt::blue},    // ...and is cropped at the sides
    };
    for (const Case& c : cases) {
        // `replyBytes` overrides the colour choice, so every case gets the wide PNG.
        auto* thumbnail = make(pictureMeta("owl"), true, c.fit);
        ASSERT_TRUE(settled(thumbnail));
        const QColor seen = renderOver(*thumbnail).pixelColor(c.point);
        EXPECT_TRUE(near(seen, c.expected, 16)) << static_cast<int>(c.fit) << " at " << c.point.x() << ","
                                                << c.point.y() << ": " << seen.name().toStdString();
        delete thumbnail;
    }
}

}  // namespace
}  // namespace tinterra

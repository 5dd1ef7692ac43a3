/*
 * Tests for the create screen. They cover its route, the photo file filter and the colour slider's
 * pointer mapping. Through CreateFixture they follow the flow from a picked photo to a converted
 * picture: the picker is injected and answers nextPick, and waitForPicture waits until the current
 * choice's conversion is shown. PhotoWork's read and convert functions are wrapped so a
 * ConversionGate can hold worker threads and make results arrive late. Later tests check that the
 * create button stores the picture in CreationStore and replaces the page with its painting, or
 * shows a problem text and leaves the screen as it was.
 */
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "app/text_block.h"
#include "controls/big_button.h"
#include "controls/pill.h"
#include "create/colour_slider.h"
#include "create/create_style.h"
#include "create/photo_drop_area.h"
#include "create/picture_preview.h"
#include "create/size_chips.h"
#include "create_fixture.h"
#include "support/run_task.h"

namespace tinterra::testing {
namespace {

TEST(CreateRouteTest, IsAFullScreenPageThatSlidesUp) {
    // "/create" must match as a full-screen page sliding up, while a longer path such as
    // "/create/x" must not match at all.
    const auto match = matchRoute(QStringLiteral("/create"));
    ASSERT_TRUE(match.has_value());
    EXPECT_TRUE(match->fullScreen());
    EXPECT_EQ(match->transition, PageTransition::slideUp);
    EXPECT_FALSE(matchRoute(QStringLiteral("/create/x")).has_value());
}

TEST(PhotoFilterTest, NamesTheImageFilesThisMachineReads) {
    // The given label is followed by the readable patterns in parentheses.
    const QString filter = photoFilter(QStringLiteral("Photos"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Photos (*."))) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith(QLatin1Char(')')));
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
}

TEST(ColourSliderTest, ValueFollowsThePointerInBothReadingDirections) {
    struct Case {
        Qt::LayoutDirection direction;
        double x;
        int value;
    };
    ColourSlider slider;
    slider.setRange(minColours, maxColours);
    // A width of 226 leaves 13 pixels of half knob on each side, hence start = 13. Halfway, at
    // start + 100, gives 4 + 0.5 × 12 = 10.
    slider.resize(226, slider.sizeHint().height());  // a 200-pixel track between two half knobs
    const double start = 13;
    // Positions outside the track clamp to the ends. Right to left reverses the mapping, so the
    // left end gives 16.
    for (const Case& c : std::vector<Case>{{Qt::LeftToRight, 0, 4},
                                           {Qt::LeftToRight, start, 4},
                                           {Qt::LeftToRight, start + 100, 10},
                                           {Qt::LeftToRight, start + 200, 16},
                                           {Qt::LeftToRight, 500, 16},
                                           {Qt::RightToLeft, start, 16},
                                           {Qt::RightToLeft, start + 200, 4}}) {
        slider.setLayoutDirection(c.direction);
        EXPECT_EQ(slider.valueAt(c.x), c.value)
            << "x " << c.x << (c.direction == Qt::RightToLeft ? " rtl" : "");
    }
    slider.setLayoutDirection(Qt::LeftToRight);
    slider.setValue(8);
    // A click at the track's end jumps straight to that value from 8, not by a page step.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(static_cast<int>(start + 200), 10));
    EXPECT_EQ(slider.value(), 16);
}

using CreateScreenTest = CreateFixture;

TEST_F(CreateScreenTest, APickedPhotoBecomesAPictureInPlaceOfTheDropArea) {
    // Before any photo the drop area shows and Create is disabled.
    open();
    EXPECT_TRUE(screen->dropArea()->isVisible());
    EXPECT_FALSE(screen->preview()->isVisible());
    EXPECT_FALSE(screen->createButton()->isEnabled());

    // nextPick is unset, so the picker records the title and filter but never calls back.
    QTest::mouseClick(screen->dropArea()->pickButton(), Qt::LeftButton);  // nothing picked: nothing changes
    EXPECT_TRUE(screen->dropArea()->isVisible());
    EXPECT_TRUE(askedFilter.contains(QStringLiteral("*.png"))) << askedFilter.toStdString();

    nextPick = photo("landscape.png", colourfulPhoto(300, 200));
    QTest::mouseClick(screen->dropArea()->pickButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPicture());
    EXPECT_FALSE(screen->dropArea()->isVisible());
    EXPECT_TRUE(screen->preview()->isVisible());
    const QImage cells = screen->preview()->picture();
    // A 300×200 photo at the default 48 cells on the longer side keeps its 3:2 ratio, giving
    // 48×32.
    EXPECT_EQ(cells.width(), 48);  // the default size, on the longer side
    EXPECT_EQ(cells.height(), 32);
    EXPECT_LE(coloursOf(cells).size(), 8u);
    EXPECT_TRUE(screen->createButton()->isEnabled());
    EXPECT_TRUE(screen->problem().isEmpty());
    // Crisp: whole pixels per cell, inside the preview.
    const QRect drawn = screen->preview()->pictureRect();
    // The scale is a whole number of pixels per cell, the same on both axes.
    EXPECT_EQ(drawn.width() % cells.width(), 0);
    EXPECT_EQ(drawn.width() / cells.width(), drawn.height() / cells.height());
    EXPECT_TRUE(screen->preview()->rect().contains(drawn));
}

TEST_F(CreateScreenTest, SizeChipsAndTheColourSliderRemakeThePicture) {
    struct Step {
        const char* what;
        std::function<void(CreateScreen&)> act;
        int width;
        std::size_t fewestColours;
        std::size_t mostColours;
    };
    // Steps run in order on one screen, so each keeps the earlier choices. After "large" the
    // colours are still 12, and four Right keys from 12 reach 16, one colour per key.
    const std::vector<Step> steps{
        {"4 colours", [](CreateScreen& s) { s.colourSlider()->setValue(4); }, 48, 3, 4},
        {"12 colours", [](CreateScreen& s) { s.colourSlider()->setValue(12); }, 48, 5, 12},
        {"large", [](CreateScreen& s) { QTest::mouseClick(s.sizeChips()->chip(2), Qt::LeftButton); }, 64, 5,
         12},
        {"small", [](CreateScreen& s) { QTest::mouseClick(s.sizeChips()->chip(0), Qt::LeftButton); }, 32, 5,
         12},
        {"16 colours by key",
         [](CreateScreen& s) {
             s.colourSlider()->setFocus();
             for (int i = 0; i < 4; ++i) QTest::keyClick(s.colourSlider(), Qt::Key_Right);
         },
         32, 5, 16},
    };
    open();
    pick(photo("colourful.png", colourfulPhoto(300, 200)));
    ASSERT_TRUE(waitForPicture());
    for (const Step& step : steps) {
        step.act(*screen);
        ASSERT_TRUE(waitForPicture()) << step.what;
        const PhotoChoice choice = screen->conversion().choice();
        const QImage cells = screen->preview()->picture();
        const std::size_t colours = coloursOf(cells).size();
        EXPECT_EQ(cells.width(), step.width) << step.what;
        EXPECT_GE(colours, step.fewestColours) << step.what;
        EXPECT_LE(colours, step.mostColours) << step.what;
        // The distinct opaque colours shown match the palette's size.
        EXPECT_EQ(colours, screen->conversion().current()->picture.palette.size()) << step.what;
        // Slider and chips show the choice the current picture was made for.
        EXPECT_EQ(screen->colourSlider()->value(), choice.colours) << step.what;
        EXPECT_EQ(screen->sizeChips()->cells(), choice.cells) << step.what;
    }
}

// A near-white background is left empty: the preview shows it empty and counts what is painted.
TEST_F(CreateScreenTest, ThePreviewShowsAndCountsThePaintingThatWillBeMade) {
    // A white 200×200 photo with a central 100×100 square, red on its left half and blue on its
    // right.
    QImage photoOnWhite(200, 200, QImage::Format_RGB32);
    photoOnWhite.fill(Qt::white);
    for (int y = 50; y < 150; ++y)
        for (int x = 50; x < 150; ++x)
            photoOnWhite.setPixelColor(x, y, x < 100 ? QColor(200, 30, 30) : QColor(30, 60, 200));
    open();
    pick(photo("on-white.png", photoOnWhite));
    ASSERT_TRUE(waitForPicture());
    const pixfmt::PixPicture& made = screen->conversion().current()->picture;
    ASSERT_LT(int(made.palette.size()), screen->colourSlider()->value()) << "the background took no colour";
    // The count text states the palette size of the picture actually made.
    EXPECT_EQ(testing::plain(screen->colourCount()->text()), QString("%1 colours").arg(made.palette.size()));

    const QImage drawn = screen->preview()->grab().toImage();
    const QRect cells = screen->preview()->pictureRect();
    // Two pixels inside the picture's corner lands in a cell of the white background, which is
    // left unpainted.
    const QColor corner = drawn.pixelColor(cells.topLeft() + QPoint(2, 2));  // an empty cell
    EXPECT_NE(corner, QColor(Qt::white)) << "an empty cell looks like a white one to paint";
    EXPECT_EQ(corner, CreateScreenStyle{}.previewFill);
}

// Conversions that wait at a gate the test holds, and the choices they were started for.
struct ConversionGate {
    // Guards open and started, which conversion threads and the test both touch.
    std::mutex lock;
    std::condition_variable opened;
    bool open = true;
    std::vector<int> started;  // the number of colours of each conversion

    void setOpen(bool value) {
        {
            std::lock_guard guard(lock);
            open = value;
        }
        // Waiters are woken after the lock is released, so they can take it at once.
        opened.notify_all();
    }
    // Read under the lock because conversions push to started from their own threads.
    std::size_t startedCount() {
        std::lock_guard guard(lock);
        return started.size();
    }
};

TEST_F(CreateScreenTest, AResultForAnOlderChoiceIsDroppedAndTheLatestChoiceIsMade) {
    auto gate = std::make_shared<ConversionGate>();
    PhotoWork work = photoWork();
    // Records the requested colour count, blocks while the gate is shut, then runs the captured
    // original convert.
    work.convert = [gate, convert = work.convert](const PreparedPhoto& photo, PhotoChoice choice) {
        {
            std::unique_lock guard(gate->lock);
            gate->started.push_back(choice.colours);
            gate->opened.wait(guard, [&] { return gate->open; });
        }
        return convert(photo, choice);
    };
    open(work);
    pick(photo("colourful.png", colourfulPhoto()));
    ASSERT_TRUE(waitForPicture());
    std::vector<int> shown;
    QObject::connect(&screen->conversion(), &PhotoConversion::converted, screen.get(),
                     [&] { shown.push_back(screen->conversion().current()->choice.colours); });

    gate->setOpen(false);
    const std::size_t before = gate->startedCount();
    screen->colourSlider()->setValue(5);
    // Waits until the conversion for 5 has begun and is held at the gate.
    ASSERT_TRUE(waitUntil([&] { return gate->startedCount() == before + 1; }));
    screen->colourSlider()->setValue(9);  // the drag goes on while 5 is being made
    // Both values arrive while 5 is still being made.
    screen->colourSlider()->setValue(12);
    EXPECT_FALSE(screen->createButton()->isEnabled());  // the picture on screen is not the one chosen
    gate->setOpen(true);
    ASSERT_TRUE(waitForPicture());

    // The result for 5 arrives after the choice moved on and is not shown.
    EXPECT_EQ(shown, std::vector<int>{12});
    // 9 never started: it was replaced by 12 before the conversion for 5 finished.
    EXPECT_EQ(
        std::vector<int>(gate->started.begin() + static_cast<std::ptrdiff_t>(before), gate->started.end()),
        (std::vector<int>{5, 12}));
    EXPECT_LE(coloursOf(screen->preview()->picture()).size(), 12u);
    EXPECT_TRUE(screen->createButton()->isEnabled());
}

TEST_F(CreateScreenTest, ARefusedPhotoIsToldAndLeavesWhatWasThere) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // A valid 40×40 PNG made in memory; its first 60 bytes form the cut-short case.
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        colourfulPhoto(40, 40).save(&buffer, "PNG");
        return bytes;
    }();
    const std::vector<Case> cases{
        {"text", "not a photo at all", "create_screen.this_file_is_not_a_photo_we_can_open"},
        {"cut short", png.left(60), "create_screen.this_file_is_not_a_photo_we_can_open"},
        {"too many pixels", pngHeaderOf(10000, 6000),
         "create_screen.this_photo_is_too_big_pick_a_smaller_one"},
    };
    for (const Case& c : cases) {
        for (const bool hadPhoto : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (hadPhoto ? " after a photo" : " as the first photo"));
            // Each pass builds a fresh container and screen through open().
            open();
            QImage before;
            if (hadPhoto) {
                pick(photo("good.png", twoColourPhoto(Qt::red, Qt::blue)));
                ASSERT_TRUE(waitForPicture());
                before = screen->preview()->picture();
            }
            pick(file(QStringLiteral("refused.png"), c.bytes));
            ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
            settleEvents();
            EXPECT_EQ(screen->problem(), text(c.message));
            // A refused photo keeps any earlier photo, picture and enabled Create, or the drop
            // area when there was none.
            EXPECT_EQ(screen->conversion().hasPhoto(), hadPhoto);
            EXPECT_EQ(screen->dropArea()->isVisible(), !hadPhoto);
            EXPECT_EQ(screen->preview()->picture(), before);
            EXPECT_EQ(screen->createButton()->isEnabled(), hadPhoto);

            pick(photo("next.png", twoColourPhoto(Qt::green, Qt::yellow)));
            ASSERT_TRUE(waitForPicture());
            EXPECT_TRUE(screen->problem().isEmpty());
            EXPECT_NE(screen->preview()->picture(), before);
            // The screen holds a reference into the container, so it must go before the next
            // open() replaces that container.
            screen.reset();
        }
    }
}

// A photo whose reading takes longer than the limit is refused, and what the child picks next is
// read at once; the slow read's result, when it ends, is dropped.
TEST_F(CreateScreenTest, APhotoThatTakesTooLongToReadIsRefusedAndTheNextIsRead) {
    auto gate = std::make_shared<ConversionGate>();
    gate->setOpen(false);
    PhotoWork work = photoWork();
    // slow.png is blocked at the gate, so its read outlasts this 200 ms limit.
    work.readLimit = std::chrono::milliseconds(200);
    work.read = [gate, read = work.read](const QString& path) {
        if (path.endsWith(QLatin1String("slow.png"))) {
            std::unique_lock guard(gate->lock);
            gate->opened.wait(guard, [&] { return gate->open; });
        }
        return read(path);
    };
    open(work);
    pick(photo("slow.png", twoColourPhoto(Qt::red, Qt::blue)));
    ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
    // A read that times out reports the same text as an unreadable file.
    EXPECT_EQ(screen->problem(), text("create_screen.this_file_is_not_a_photo_we_can_open"));
    EXPECT_FALSE(screen->conversion().reading());
    EXPECT_FALSE(screen->conversion().hasPhoto());

    pick(photo("next.png", twoColourPhoto(Qt::green, Qt::yellow)));
    ASSERT_TRUE(waitForPicture());
    const QImage next = screen->preview()->picture();
    gate->setOpen(true);  // the slow read ends now
    // Long enough for the released slow read to finish; settleEvents then delivers any result it
    // sends.
    QThread::msleep(300);
    settleEvents();
    EXPECT_EQ(screen->preview()->picture(), next) << "the slow photo's late result was dropped";
    EXPECT_TRUE(screen->problem().isEmpty());
}

TEST_F(CreateScreenTest, CreateKeepsThePictureAndOpensItsPaintingInstead) {
    open();
    pick(photo("colourful.png", colourfulPhoto()));
    ASSERT_TRUE(waitForPicture());
    screen->colourSlider()->setValue(6);
    ASSERT_TRUE(waitForPicture());
    const pixfmt::PixPicture shown = screen->conversion().current()->picture;
    // Counted so the painting page can be shown to replace this page rather than stack on it.
    const int pagesBefore = static_cast<int>(router.fullScreenStack().size());

    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.location().startsWith(QStringLiteral("/paint/")); }));
    // Seven characters skip "/paint/", leaving the new creation's id.
    const std::string id = router.location().mid(7).toStdString();
    EXPECT_EQ(static_cast<int>(router.fullScreenStack().size()), pagesBefore);  // in place of this screen
    // The new creation comes first in the settled catalogue.
    const CataloguePtr kept = catalogue();
    ASSERT_FALSE(kept->creations().empty());
    EXPECT_EQ(kept->creations().front().id, id);
    EXPECT_EQ(QString::fromStdString(kept->creations().front().title), text("create_screen.my_picture"));
    // The stored picture matches the preview's palette and first frame.
    const PicturePtr picture = awaitValue(creations->load(kept->creations().front()));
    EXPECT_EQ(picture->palette, shown.palette);
    EXPECT_EQ(picture->frames.front().cells, shown.frames.front().cells);
    EXPECT_TRUE(screen->problem().isEmpty());
}

TEST_F(CreateScreenTest, APictureThatCouldNotBeKeptIsToldAndEverythingStays) {
    open();
    pick(photo("colourful.png", colourfulPhoto()));
    ASSERT_TRUE(waitForPicture());
    const QImage shown = screen->preview()->picture();
    // From here every backend write throws StorageIoError.
    backend->failing = true;

    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
    EXPECT_EQ(screen->problem(), text("create_screen.your_picture_could_not_be_kept_please_try_again"));
    EXPECT_EQ(router.location(), QStringLiteral("/create"));
    EXPECT_EQ(screen->preview()->picture(), shown);
    EXPECT_TRUE(screen->createButton()->isEnabled());
    // The failed save added nothing to the catalogue.
    EXPECT_TRUE(catalogue()->creations().empty());

    backend->failing = false;
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    // With writes working again the same button succeeds, and the route carries an id with the
    // "my-" prefix.
    ASSERT_TRUE(waitUntil([&] { return router.location().startsWith(QStringLiteral("/paint/my-")); }));
}

// The list of the child's own pictures is full: the screen says what to do instead of "try again".
TEST_F(CreateScreenTest, AFullListOfPicturesAsksForOneToBeDeleted) {
    Json pictures = Json::array();
    // maxCreations records with distinct ids fill the list.
    for (std::size_t i = 0; i < CreationStore::maxCreations; ++i) {
        pixfmt::PixPicture made = pictureFromPhoto(PreparedPhoto(colourfulPhoto(8, 8)), {32, 4}, "", "Mine");
        made.id = "my-20260101-000000000-" + std::to_string(1000 + i);
        pictures.push_back(creationRecord(made).toJson());
    }
    // The index is written straight to the backend under indexKey, as the store would write it.
    awaitValue(
        backend->write(CreationStore::indexKey,
                       QByteArray::fromStdString(Json{{"version", 1}, {"pictures", pictures}}.dump())));
    open();
    pick(photo("colourful.png", colourfulPhoto()));
    ASSERT_TRUE(waitForPicture());

    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
    EXPECT_EQ(screen->problem(),
              text("create_screen.there_is_no_room_for_more_pictures_delete_one_to_make_room"));
    EXPECT_EQ(router.location(), QStringLiteral("/create"));
    // The count stays at the limit: the refused picture was not added.
    EXPECT_EQ(catalogue()->creations().size(), CreationStore::maxCreations);
}

}  // namespace
}  // namespace tinterra::testing

/*
 * Checks the print options panel: which mode chips it offers, its default numbered mode, how
 * preview renders are started, ordered and retried, what it sends to the desktop channel, its busy
 * and error states, and how it sizes its preview. A panel is opened in one of two ways. It can
 * come through showPicturePrintOptions from an opener button, inside a ModalOverlay that is found
 * as a child of host. It can also be built standalone with an injected PageRenderer. HeldPages
 * lets a test decide when, and in what order, each preview render finishes. pageOf supplies
 * reference renders to compare against.
 */
#include "export/print_options.h"

#include <QPushButton>
#include <map>

#include "app/picture_renderer.h"
#include "app/text_block.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "export/mode_chip.h"
#include "export/picture_print_button.h"
#include "export/print_preview.h"
#include "export_fixture.h"
#include "overlays/modal_overlay.h"
#include "overlays/text_button.h"

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::ExportTest;
using testing::FakeDesktop;
using testing::settleEvents;
using testing::smallPicture;
using testing::waitUntil;

// The page the renderer makes, made once per mode (pages are large).
QImage pageOf(PicturePrintMode mode, bool finished = true) {
    // The static map keeps pages for every later test in the process. operator[]
    // default-constructs a null QImage for a new key, so isNull means "not rendered yet". If a
    // render cannot be decoded, the entry stays null and is rendered again on the next call.
    static std::map<std::pair<PicturePrintMode, bool>, QImage> made;
    QImage& page = made[{mode, finished}];
    if (page.isNull())
        page = QImage::fromData(awaitValue(renderPrintablePicture(*smallPicture(), mode, finished)), "PNG");
    return page;
}

// Pages rendered by the test: each request waits until the test settles it.
struct HeldPages {
    // Pairs the mode the panel asked for with the Completion the test later completes with PNG
    // bytes or fails with an exception.
    struct Request {
        PicturePrintMode mode;
        Completion<QByteArray> page;
    };
    PageRenderer renderer() {
        // The lambda captures this. Each test therefore declares its HeldPages before the panel,
        // so the panel is destroyed first and never calls back into a dead object.
        return [this](PicturePtr, PicturePrintMode mode, bool) -> QCoro::Task<QByteArray> {
            Completion<QByteArray> page;
            // The request is recorded before the coroutine suspends. requests.size() therefore
            // grows as soon as the panel asks for a page, which lets tests count requests right
            // after construction or choose().
            requests.push_back({mode, page});
            QByteArray bytes = co_await page;
            co_return bytes;
        };
    }
    std::vector<Request> requests;
};

class PrintOptionsTest : public ExportTest {
protected:
    PrintOptionsTest() { frames.setReducedMotion(true); }

    // The options opened from a control of the window, as the game opens them.
    PrintOptions* open(bool finished) {
        opener = new QPushButton("open", &host);
        opener->show();
        showPicturePrintOptions(opener, *container, frames, smallPicture(), "cat-02", finished);
        // Lets the opening run its queued work so that findChild can see the new panel.
        settleEvents();
        return host.findChild<PrintOptions*>();
    }

    // Builds the panel directly with the given renderer, without the overlay. The unique_ptr
    // deletes it before host does, and Qt removes a deleted child from its parent, so it is not
    // freed twice.
    std::unique_ptr<PrintOptions> standalone(PageRenderer renderer, bool finished = true) {
        auto options = std::make_unique<PrintOptions>(*container, frames, smallPicture(), "cat-02", finished,
                                                      std::move(renderer), PrintOptionsStyle{}, &host);
        options->resize(600, 900);
        options->show();
        return options;
    }

    static QStringList chipLabels(const PrintOptions& options) {
        QStringList labels;
        // Labels follow the iteration order of chips(), and the cases compare that order exactly.
        for (const auto& [mode, chip] : options.chips()) labels << chip->text();
        return labels;
    }

    static bool pageShown(const PrintOptions& options) {
        return options.preview()->state() == PrintPreview::State::page;
    }

    QPushButton* opener = nullptr;
};

TEST_F(PrintOptionsTest, AFinishedPictureOffersThreeModesAnUnfinishedOneTwo) {
    struct Case {
        bool finished;
        QStringList chips;
    };
    // Only a finished picture adds the finished-artwork chip. Both cases start on numbered cells.
    for (const Case& c : {Case{true, {"Empty cells", "Numbered cells", "Finished picture"}},
                          Case{false, {"Empty cells", "Numbered cells"}}}) {
        PrintOptions* options = open(c.finished);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(chipLabels(*options), c.chips);
        EXPECT_EQ(options->mode(), PicturePrintMode::numbered);
        EXPECT_TRUE(options->chipOf(PicturePrintMode::numbered)->isChecked());
        EXPECT_FALSE(options->chipOf(PicturePrintMode::empty)->isChecked());
        ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
        // The preview must match the cached render for the same mode and the same finished flag.
        EXPECT_EQ(options->preview()->page(), pageOf(PicturePrintMode::numbered, c.finished));
        EXPECT_EQ(options->preview()->accessibleName(), "Single page print preview");
        EXPECT_EQ(options->sheetsText()->text(), "Fits on one page");
        EXPECT_EQ(options->printButton()->label(), "Print");
        EXPECT_FALSE(options->printButton()->isSecondary());
        // Cancel only starts dismissal. The overlay and the opener are then deleted so that the
        // next case's findChild sees only its own panel.
        QTest::mouseClick(options->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(ModalOverlay::of(options)->isDismissing());
        delete ModalOverlay::of(options);
        delete opener;
    }
}

TEST_F(PrintOptionsTest, TheOptionsCompleteWhenClosedAndNotBefore) {
    opener = new QPushButton("open", &host);
    opener->show();
    // The coroutine awaits the handle returned by showPicturePrintOptions, so showing->finished
    // turns true only when that handle resolves.
    auto showing = testing::observe([&]() -> QCoro::Task<bool> {
        auto options = showPicturePrintOptions(opener, *container, frames, smallPicture(), "cat-02", true);
        co_await std::move(options);
        co_return true;
    }());
    settleEvents();
    // Even after all pending events have run, the open panel keeps the handle unresolved.
    EXPECT_FALSE(showing->finished);
    auto* options = host.findChild<PrintOptions*>();
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showing->finished; }));
}

TEST_F(PrintOptionsTest, PrintingSendsTheChosenPageUnderItsModesNameAndThePanelsBox) {
    PrintOptions* options = open(true);
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options->chipOf(PicturePrintMode::empty), Qt::LeftButton);
    EXPECT_EQ(options->mode(), PicturePrintMode::empty);
    EXPECT_TRUE(options->chipOf(PicturePrintMode::empty)->isChecked());
    EXPECT_FALSE(options->chipOf(PicturePrintMode::numbered)->isChecked());
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));

    QTest::mouseClick(options->printButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !options->isBusy(); }));
    // The fake desktop records every channel call. One press must give exactly one printImage
    // call.
    ASSERT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(desktop.calls[0].method, "printImage");
    const QVariantMap& arguments = desktop.calls[0].arguments;
    // QVariantMap keys come back sorted, hence the alphabetical list. A page that fits one sheet
    // carries no "sheets" entry.
    EXPECT_EQ(arguments.keys(), (QStringList{"anchor", "bytes", "filename", "title"}));
    // The file name joins a fixed prefix, the picture id given to the panel and the chosen mode's
    // name. The title comes from the picture itself, not from its id.
    EXPECT_EQ(arguments["filename"].toString(), "Tinterra-cat-02-empty.png");
    EXPECT_EQ(arguments["title"].toString(), "Sleepy Cat");
    EXPECT_EQ(QImage::fromData(arguments["bytes"].toByteArray(), "PNG"), pageOf(PicturePrintMode::empty));
    // The anchor is the panel's rectangle in window coordinates: its top-left corner mapped into
    // the window, then its width and height, all as doubles.
    const QPoint corner = options->mapTo(options->window(), QPoint(0, 0));
    EXPECT_EQ(arguments["anchor"].toList(),
              (QVariantList{double(corner.x()), double(corner.y()), double(options->width()),
                            double(options->height())}));
    EXPECT_FALSE(ModalOverlay::of(options)->isDismissing()) << "the panel stays open";
    EXPECT_FALSE(options->error());
}

TEST_F(PrintOptionsTest, APictureTooLargeForOneSheetSaysHowManyAndSendsEverySheet) {
    // Uses the real page renderer on a picture too big for one sheet, so the sheet count and the
    // sheets are genuine.
    auto options =
        std::make_unique<PrintOptions>(*container, frames, testing::balloonSizedPicture(), "balloon-13", true,
                                       renderPrintablePage, PrintOptionsStyle{}, &host);
    options->resize(600, 900);
    options->show();
    const auto fitsText = [&] { return testing::plain(options->sheetsText()->text()); };
    EXPECT_EQ(fitsText(), "Prints on 10 pages");
    // The sheet text follows the mode at once: colour fits one sheet, while empty cells goes back
    // to 10.
    options->choose(PicturePrintMode::colour);
    EXPECT_EQ(fitsText(), "Fits on one page") << "the finished artwork is not cut up";
    options->choose(PicturePrintMode::empty);
    EXPECT_EQ(fitsText(), "Prints on 10 pages");

    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    QTest::mouseClick(options->printButton(), Qt::LeftButton);
    // The wait is stretched to 60 s because the ten sheets are rendered before the call is made.
    ASSERT_TRUE(waitUntil([&] { return !options->isBusy(); }, std::chrono::seconds(60)));
    ASSERT_EQ(desktop.calls.size(), 1u);
    const QVariantMap& arguments = desktop.calls[0].arguments;
    EXPECT_EQ(arguments["filename"].toString(), "Tinterra-balloon-13-empty.png");
    const QVariantList sheets = arguments["sheets"].toList();
    ASSERT_EQ(sheets.size(), 10);
    EXPECT_EQ(sheets[0].toByteArray(), arguments["bytes"].toByteArray())
        << "the page with its map comes first";
    EXPECT_EQ(QImage::fromData(sheets[0].toByteArray(), "PNG"), options->preview()->page());
    // Sheet 0 has been checked against the preview already, so the size check starts at the second
    // sheet.
    for (int i = 1; i < sheets.size(); ++i)
        EXPECT_EQ(QImage::fromData(sheets[i].toByteArray(), "PNG").size(), QSize(2173, 3000))
            << "sheet " << i + 1;
    EXPECT_FALSE(options->error());
}

TEST_F(PrintOptionsTest, WhileOpeningThePrintDialogNothingElseCanBeChosen) {
    // With hold, the desktop call stays pending until the test settles desktop.held. The panel
    // stays busy in the meantime.
    desktop.reply = FakeDesktop::Reply::hold;
    auto options = standalone(renderPrintablePage);
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    QTest::mouseClick(options->printButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return desktop.calls.size() == 1; }));
    EXPECT_TRUE(options->isBusy());
    EXPECT_EQ(options->printButton()->label(), "Opening print options…");
    EXPECT_FALSE(options->printButton()->hasAction());
    EXPECT_FALSE(options->cancelButton()->isEnabled());
    for (const auto& [mode, chip] : options->chips()) EXPECT_FALSE(chip->isEnabled());
    // A second Print press and a direct choose() are both ignored while busy. There is still one
    // call and the mode is still numbered.
    QTest::mouseClick(options->printButton(), Qt::LeftButton);
    options->choose(PicturePrintMode::empty);
    settleEvents();
    EXPECT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(options->mode(), PicturePrintMode::numbered);

    // Settling the held call is what ends the busy state and re-enables the chips.
    desktop.held.complete(true);
    ASSERT_TRUE(waitUntil([&] { return !options->isBusy(); }));
    EXPECT_EQ(options->printButton()->label(), "Print");
    EXPECT_TRUE(options->chipOf(PicturePrintMode::empty)->isEnabled());
}

TEST_F(PrintOptionsTest, PrintFailuresShowTheirMessageUntilTheNextChoice) {
    struct Case {
        const char* name;
        FakeDesktop::Reply reply;
        bool nativeSide;
        bool pageFails;
        std::string error;
    };
    // The error is stored as a localization key. errorText shows its English text.
    const std::string unavailable = "picture_print.printing_is_unavailable_please_try_again";
    const std::string unprepared = "picture_print.the_print_preview_could_not_be_prepared_please_try_again";
    // A platform error maps to the unavailable message. A missing native side, or a page that
    // cannot be rendered, maps to the unprepared one. Print is pressed without waiting for the
    // preview.
    for (const Case& c : {Case{"native error", FakeDesktop::Reply::platformError, true, false, unavailable},
                          Case{"no native side", FakeDesktop::Reply::answer, false, false, unprepared},
                          Case{"page not rendered", FakeDesktop::Reply::answer, true, true, unprepared}}) {
        SCOPED_TRACE(c.name);
        desktop.reply = c.reply;
        if (c.nativeSide) {
            desktop.install();
        } else {
            desktop.uninstall();
        }
        PageRenderer renderer = renderPrintablePage;
        if (c.pageFails) {
            // The unreachable co_return makes the lambda a coroutine. The throw is then caught in
            // the task and surfaces when the task is awaited, not when the renderer is called.
            renderer = [](PicturePtr, PicturePrintMode, bool) -> QCoro::Task<QByteArray> {
                throw StateError("The picture could not be rendered.");
                co_return QByteArray();
            };
        }
        auto options = standalone(renderer);
        QTest::mouseClick(options->printButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !options->isBusy(); }));
        ASSERT_EQ(options->error(), c.error);
        EXPECT_TRUE(options->errorText()->isVisible());
        EXPECT_EQ(options->errorText()->text(), GameLocalizations::english().text(c.error));
        EXPECT_EQ(options->printButton()->label(), "Print");

        // Any new mode choice clears both the stored error and its visible text.
        options->choose(PicturePrintMode::empty);
        EXPECT_FALSE(options->error());
        EXPECT_FALSE(options->errorText()->isVisible());
    }
}

TEST_F(PrintOptionsTest, APreviewStillRenderingForAnEarlierModeIsNeverShown) {
    HeldPages pages;
    auto options = standalone(pages.renderer());
    // Constructing the panel starts a render for the default mode straight away.
    ASSERT_EQ(pages.requests.size(), 1u);
    EXPECT_EQ(pages.requests[0].mode, PicturePrintMode::numbered);
    EXPECT_EQ(options->preview()->state(), PrintPreview::State::loading);

    options->choose(PicturePrintMode::empty);
    // Choosing a mode starts a new request without cancelling the earlier one. Both stay open
    // until the test settles them.
    ASSERT_EQ(pages.requests.size(), 2u);
    EXPECT_EQ(pages.requests[1].mode, PicturePrintMode::empty);

    // The earlier page arrives first: the area keeps waiting for the chosen one.
    const QImage numbered = pageOf(PicturePrintMode::numbered);
    pages.requests[0].page.complete(testing::pngOf(numbered));
    settleEvents();
    EXPECT_EQ(options->preview()->state(), PrintPreview::State::loading);

    const QImage empty = pageOf(PicturePrintMode::empty);
    pages.requests[1].page.complete(testing::pngOf(empty));
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    EXPECT_EQ(options->preview()->page(), empty);

    // And a later mode's page that is overtaken after it showed is not shown either.
    options->choose(PicturePrintMode::colour);
    options->choose(PicturePrintMode::numbered);
    ASSERT_EQ(pages.requests.size(), 4u);
    // Request 3 (numbered) finishes before request 2 (colour). When the colour page arrives late,
    // it must not replace the numbered one.
    pages.requests[3].page.complete(testing::pngOf(numbered));
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    pages.requests[2].page.complete(testing::pngOf(pageOf(PicturePrintMode::colour)));
    settleEvents();
    EXPECT_EQ(options->preview()->page(), numbered);
}

TEST_F(PrintOptionsTest, AFailedPreviewOffersARetryThatRendersTheModeAgain) {
    HeldPages pages;
    auto options = standalone(pages.renderer());
    // A failed render moves the preview to the failed state and shows a LoadProblem in place of
    // the page.
    pages.requests[0].page.fail(std::make_exception_ptr(StateError("The picture could not be rendered.")));
    ASSERT_TRUE(waitUntil([&] { return options->preview()->state() == PrintPreview::State::failed; }));
    LoadProblem* problem = options->preview()->problem();
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    const auto texts = problem->findChildren<TextBlock*>();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front()->text(), "The preview could not open.");

    // Retry asks for the current mode again, numbered here, and goes back to loading.
    QTest::mouseClick(problem->retryButton(), Qt::LeftButton);
    ASSERT_EQ(pages.requests.size(), 2u);
    EXPECT_EQ(pages.requests[1].mode, PicturePrintMode::numbered);
    EXPECT_EQ(options->preview()->state(), PrintPreview::State::loading);
    pages.requests[1].page.complete(testing::pngOf(pageOf(PicturePrintMode::numbered)));
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(PrintOptionsTest, ClosingWhilePrintingShowsNothingAfterwards) {
    desktop.reply = FakeDesktop::Reply::hold;
    PrintOptions* options = open(true);
    ASSERT_TRUE(waitUntil([&] { return pageShown(*options); }));
    QTest::mouseClick(options->printButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return desktop.calls.size() == 1; }));
    // The QPointer turns null if the panel is deleted. The assertion shows that the dismissal
    // still keeps it alive.
    QPointer<PrintOptions> watched(options);
    ModalOverlay::of(options)->dismiss();
    // This failure arrives after dismissal. It must leave no error behind, and the busy state is
    // not cleared.
    desktop.held.fail(std::make_exception_ptr(PlatformException("unavailable")));
    settleEvents();
    ASSERT_TRUE(watched) << "the sheet is still on its way out";
    EXPECT_FALSE(watched->error());
    EXPECT_TRUE(watched->isBusy());  // left as it was: nobody sees it any more
}

TEST_F(PrintOptionsTest, ThePreviewTakesItsShareOfTheWindowWithinBounds) {
    struct Case {
        int windowHeight;
        int preview;
    };
    // The window heights 300 and 1400 land on the preview's lower and upper bounds, 160 and 400.
    // The height 800 falls between them.
    for (const Case& c : {Case{300, 160}, Case{800, 304}, Case{1400, 400}}) {
        host.resize(640, c.windowHeight);
        PrintOptions* options = open(true);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->preview()->height(), c.preview) << c.windowHeight;
        // The overlay and the opener are deleted so that the next window height opens a fresh
        // panel.
        delete ModalOverlay::of(options);
        delete opener;
    }
}

TEST_F(PrintOptionsTest, ThePrintButtonOpensTheOptionsOfAFinishedPictureOnceItHasOne) {
    // Without a picture the button is secondary and has no action. setPicture gives it one. Its
    // panel then offers three chips, as for a finished picture.
    PicturePrintButton button(*container, frames, nullptr, "cat-02", &host);
    button.show();
    EXPECT_EQ(button.label(), "Print");
    EXPECT_TRUE(button.isSecondary());
    EXPECT_FALSE(button.hasAction());
    button.setPicture(smallPicture());
    QTest::mouseClick(&button, Qt::LeftButton);
    settleEvents();
    auto* options = host.findChild<PrintOptions*>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->chips().size(), 3u);
}

}  // namespace
}  // namespace tinterra

/*
 * Tests the Library screen built by LibraryFixture on the shipped catalogue. It covers row order
 * and contents, a first painted frame that fills only what is in view, tag search through the
 * field and the pills, the size of the results grid, and the language button that floats once the
 * header scrolls away. It also covers dragging versus tapping, the recovery and resume banners,
 * and failed loads and refreshes. Expected counts are read back from the catalogue through
 * catalogueProvider rather than written out by hand.
 */
#include <QLineEdit>
#include <QTest>

#include "app/filled_button.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/picture_tile.h"
#include "controls/pill.h"
#include "language/language_button.h"
#include "library_fixture.h"
#include "overlays/snack_bar.h"
#include "screens/library_header.h"
#include "screens/picture_row.h"
#include "screens/recovery_banner.h"
#include "screens/resume_banner.h"
#include "screens/scroll_view.h"
#include "screens/search_field.h"
#include "screens/search_results.h"
#include "state/progress_store.h"

namespace tinterra::testing {
namespace {

// Returns null when no header pill carries that label; callers ASSERT on the result.
Pill* tagPill(LibraryScreen& screen, const QString& label) {
    for (Pill* pill : screen.header()->tagPills())
        if (pill->label() == label) return pill;
    return nullptr;
}

// A record of a painting under way.
PictureProgress started(std::int64_t cells, std::int64_t done) {
    // Nothing is marked painted or wrong, and cellsDone is set on its own, so the shown percentage
    // is done / cells. For example, 50 of 200 gives the 25% checked later.
    PictureProgress record;
    record.painted = Mask::filled(static_cast<std::size_t>(cells), 0);
    record.wrong = Mask::filled(static_cast<std::size_t>(cells), PictureProgress::noWrongColour);
    record.cellCount = cells;
    record.cellsDone = done;
    return record;
}

// A pill counts as selected only by its colour matching the theme's selected tag colour.
bool selected(const Pill* pill) {
    return pill->colour() == theme::library::tagSelected;
}

TEST_F(LibraryFixture, ShowsTheRowsOfTheCatalogueInOrder) {
    LibraryScreen& library = make();
    const CataloguePtr catalogue = container->read(catalogueProvider).value();
    std::vector<QString> titles;
    for (const PictureRow* row : library.rows()) titles.push_back(row->title());
    // Two fixed rows, "New" and "Animated", come before one row per category.
    ASSERT_GE(titles.size(), 2u + catalogue->categories().size());
    EXPECT_EQ(titles[0], "New");
    EXPECT_EQ(titles[1], "Animated");
    EXPECT_EQ(library.rows()[0]->tiles().size(), catalogue->newest().size());
    // One row per category, labelled as its tag.
    for (std::size_t i = 0; i < catalogue->categories().size(); ++i) {
        const std::string& category = catalogue->categories()[i];
        EXPECT_EQ(titles[2 + i], container->read(localizationsProvider).tagLabel(category)) << category;
        EXPECT_EQ(library.rows()[2 + i]->tiles().size(), catalogue->inCategory(category).size());
    }
    EXPECT_EQ(library.resumeBanner()->offeredId(), std::nullopt);
    EXPECT_EQ(library.results(), nullptr);
}

TEST_F(LibraryFixture, TheFirstFrameHasEveryPillAndTileInViewAndTheRestFollow) {
    int rowsInView = 0;
    bool checked = false;
    // Rows are not awaited, so the callback below is in place before the first content paint.
    LibraryScreen& library = make({}, false);
    // Every row's pictures: the newest, the animated, then one row per category.
    const auto fullRows = [&] {
        const CataloguePtr catalogue = container->read(catalogueProvider).value();
        std::vector<std::size_t> sizes{catalogue->newest().size(), catalogue->animated().size()};
        for (const std::string& category : catalogue->categories())
            sizes.push_back(catalogue->inCategory(category).size());
        return sizes;
    };
    library.onFirstContentPaint([&] {
        checked = true;
        const std::size_t tagCount = container->read(catalogueProvider).value()->trendingTags().size();
        const std::vector<Pill*>& pills = library.header()->tagPills();
        ASSERT_FALSE(pills.empty());
        // The last pill's right edge, in the library's coordinates.
        const int pillsRight = pills.back()->mapTo(&library, QPoint(pills.back()->width(), 0)).x();
        // Either every pill was built, or the built ones already reach past the right edge. Pills
        // beyond the view may come later.
        EXPECT_TRUE(pills.size() == tagCount || pillsRight >= library.width())
            << pills.size() << " pills to x " << pillsRight;
        EXPECT_LT(pills.size(), tagCount);  // the shipped pictures have more tags than fit
        const std::vector<std::size_t> full = fullRows();
        ASSERT_EQ(library.rows().size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            const PictureRow* row = library.rows()[i];
            // Rows that start below the bottom edge are out of view and may still be empty.
            if (row->mapTo(&library, QPoint(0, 0)).y() >= library.height()) continue;
            ++rowsInView;
            ASSERT_FALSE(row->tiles().empty()) << row->title().toStdString();
            const PictureTile* last = row->tiles().back();
            const int lastRight = last->mapTo(&library, QPoint(last->width(), 0)).x();
            EXPECT_TRUE(row->tiles().size() == full[i] || lastRight >= library.width())
                << row->title().toStdString() << ": " << row->tiles().size() << " tiles to x " << lastRight;
        }
    });
    ASSERT_TRUE(waitUntil([&] { return checked; }));
    EXPECT_GE(rowsInView, 2);
    // Lets the deferred building finish; after it, every row and every pill must be complete.
    settleEvents();
    const std::vector<std::size_t> full = fullRows();
    for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(library.rows()[i]->tiles().size(), full[i]);
    EXPECT_EQ(library.header()->tagPills().size(),
              container->read(catalogueProvider).value()->trendingTags().size());
}

TEST_F(LibraryFixture, TypingATagSearchesAndItsPillTogglesTheQuery) {
    LibraryScreen& library = make();
    QLineEdit* editor = library.header()->search()->editor();
    // Types the text one key at a time; the query follows the field as it is typed.
    QTest::keyClicks(editor, "#cute");
    EXPECT_EQ(library.query(), "#cute");
    ASSERT_NE(library.results(), nullptr);
    ASSERT_FALSE(library.results()->tiles().empty());
    for (const PictureTile* tile : library.results()->tiles()) {
        const auto& tags = tile->meta().tags;
        EXPECT_TRUE(std::find(tags.begin(), tags.end(), "cute") != tags.end()) << tile->meta().id;
    }
    Pill* cute = tagPill(library, "#cute");
    ASSERT_NE(cute, nullptr);
    EXPECT_TRUE(selected(cute));

    // Tapping the selected pill clears the search; tapping it again sets it.
    QTest::mouseClick(cute, Qt::LeftButton);
    EXPECT_EQ(library.query(), "");
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(library.results(), nullptr);
    EXPECT_FALSE(selected(cute));
    QTest::mouseClick(cute, Qt::LeftButton);
    EXPECT_EQ(library.query(), "#cute");
    EXPECT_EQ(editor->text(), "#cute");
    // The cursor sits at the end of the 5 characters of "#cute".
    EXPECT_EQ(editor->cursorPosition(), 5);
    EXPECT_TRUE(selected(cute));

    // The clear button empties the field and the query.
    QTest::mouseClick(library.header()->search()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(library.query(), "");
    EXPECT_EQ(editor->text(), "");
}

TEST_F(LibraryFixture, AQueryThatMatchesNothingSaysSo) {
    LibraryScreen& library = make();
    // A lone "#", blank spaces and an unknown tag must all give an empty results grid, not no grid
    // at all.
    for (const QString& query : {QStringLiteral("#"), QStringLiteral("   "), QStringLiteral("#nosuchtag")}) {
        library.setQuery(query);
        ASSERT_NE(library.results(), nullptr) << query.toStdString();
        EXPECT_TRUE(library.results()->tiles().empty());
        QString text = library.results()->emptyText();
        // Strips the Unicode directional isolate marks (U+2066–U+2069) that wrap the inserted
        // query, so the message compares as plain text.
        for (char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
        EXPECT_EQ(text, QStringLiteral("Nothing tagged “%1” yet").arg(query));
    }
}

TEST_F(LibraryFixture, TheResultsGridHasFourColumnsFrom600PixelsOn) {
    LibraryScreen& library = make();
    library.setQuery("#cute");
    struct Case {
        int width;
        int columns;
    };
    for (const Case& test : {Case{599, 2}, Case{600, 4}, Case{1280, 4}, Case{360, 2}}) {
        library.resize(test.width, 720);
        settleEvents();
        SearchResults* results = library.results();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->columns(), test.columns) << test.width;
        // The sizes follow from 40 px of margins and 12 px gaps. At 600 px: (600 − 40 − 12·3) / 4
        // = 131. At 599 px with 2 columns: (599 − 40 − 12) / 2 = 273, with integer division
        // dropping the half.
        const int expected = (test.width - 40 - 12 * (test.columns - 1)) / test.columns;
        EXPECT_EQ(results->tileSize(), expected) << test.width;
        EXPECT_EQ(results->tiles().front()->width(), expected);
        // Each tile is its picture's width plus 84 px in height.
        EXPECT_EQ(results->tiles().front()->height(), expected + 84);
        // Straight under the header, as tall as its rows.
        EXPECT_EQ(results->geometry().top(), library.header()->geometry().bottom() + 1) << test.width;
        EXPECT_EQ(results->height(), results->heightForWidth(test.width)) << test.width;
    }
}

TEST_F(LibraryFixture, TheLanguageButtonFloatsOnceTheHeaderIsScrolledAway) {
    LibraryScreen& library = make();
    settleEvents();
    EXPECT_FALSE(library.languagePinned());
    EXPECT_TRUE(library.header()->showsLanguage());
    EXPECT_FALSE(library.floatingLanguage()->isVisible());

    // 15 px is the first offset that pins the language button.
    library.list()->scrollTo(14);  // not beyond the header's top space
    EXPECT_FALSE(library.languagePinned());
    library.list()->scrollTo(15);
    EXPECT_TRUE(library.languagePinned());
    EXPECT_FALSE(library.header()->showsLanguage());
    EXPECT_TRUE(library.floatingLanguage()->isVisible());
    EXPECT_NE(library.floatingLanguage()->findChild<LanguageButton*>(), nullptr);

    library.list()->scrollTo(0);
    EXPECT_FALSE(library.languagePinned());
    EXPECT_TRUE(library.header()->showsLanguage());
    EXPECT_FALSE(library.floatingLanguage()->isVisible());
}

// Back from another screen at another window size: one language button, in the header.
TEST_F(LibraryFixture, ComingBackShowsOneLanguageButton) {
    LibraryScreen& library = make();
    // Hiding, resizing and showing again plays out a return from another screen at a new window
    // size.
    library.hide();
    library.resize(1000, 700);
    library.show();
    settleEvents();
    EXPECT_TRUE(library.header()->showsLanguage());
    EXPECT_FALSE(library.floatingLanguage()->isVisible());
}

TEST_F(LibraryFixture, DraggingScrollsTheListWithoutOpeningThePictureUnderThePointer) {
    LibraryScreen& library = make();
    PictureTile* tile = library.rows()[1]->tiles().front();
    const QPoint start = tile->rect().center();
    QTest::mousePress(tile, Qt::LeftButton, {}, start);
    // Ten moves of 20 px drag the pointer 200 px up from the press point.
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(tile, start - QPoint(0, step * 20));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, start - QPoint(0, 200));
    EXPECT_GT(library.list()->offset(), 150);
    // Even though the press landed on a tile, the drag did not navigate.
    EXPECT_EQ(router.location(), "/library");

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    // A plain click on the same tile still opens it.
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(tile->meta().id)));
}

TEST_F(LibraryFixture, TheRecoveryBannerStaysAwayOnceDismissed) {
    // The storage-error override reports a save recovered from a damaged one, which is what makes
    // the banner show.
    LibraryScreen& library = make({storageErrorProvider.overrideWithValue(StorageStatus::recovered())});
    ASSERT_TRUE(library.recoveryShown());
    ASSERT_NE(library.recoveryBanner(), nullptr);
    EXPECT_EQ(library.recoveryBanner()->message(),
              "The latest save was damaged. Your previous complete save was recovered.");
    QTest::mouseClick(library.recoveryBanner()->okButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(library.recoveryShown());
    EXPECT_EQ(library.recoveryBanner(), nullptr);

    // The warning is still there, but the banner does not come back while the screen lives.
    container->notifyChanged(storageErrorProvider);
    settleEvents();
    EXPECT_FALSE(library.recoveryShown());
    EXPECT_EQ(library.recoveryBanner(), nullptr);
}

TEST_F(LibraryFixture, NoRecoveryBannerWithoutTheWarning) {
    LibraryScreen& library = make();
    EXPECT_FALSE(library.recoveryShown());
    EXPECT_EQ(library.recoveryBanner(), nullptr);
}

TEST_F(LibraryFixture, TheResumeBannerOffersOnlyPicturesStillInTheCatalogue) {
    LibraryScreen& library = make();
    const CataloguePtr catalogue = container->read(catalogueProvider).value();
    const PictureMeta& meta = catalogue->newest().front();
    const auto store = container->read(progressProvider);

    // A record for an id that is not in the catalogue is not offered, and the banner shrinks to an
    // 8 px strip.
    store->save("no-such-picture", started(100, 10));
    settleEvents();
    EXPECT_EQ(library.resumeBanner()->offeredId(), std::nullopt);
    EXPECT_EQ(library.resumeBanner()->height(), 8);

    // 50 of 200 cells done, so the detail ends in "25% done".
    store->save(meta.id, started(200, 50));
    settleEvents();
    ASSERT_EQ(library.resumeBanner()->offeredId(), meta.id);
    QString detail = library.resumeBanner()->detailText();
    // Strips the same directional isolate marks as in the search test.
    for (char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) detail.remove(QChar(mark));
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" · 25% done"))) << detail.toStdString();

    QTest::mouseClick(library.resumeBanner(), Qt::LeftButton, {}, library.resumeBanner()->rect().center());
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(meta.id)));
}

TEST_F(LibraryFixture, AFailedLoadOffersARetryAndTheFloatingLanguageButton) {
    // Set before make(), so the very first load fails; rows are not awaited for that reason.
    source->failLoading = true;
    LibraryScreen& library = make({}, false);
    ASSERT_TRUE(waitUntil([&] { return library.loadProblem() && library.loadProblem()->isVisible(); }));
    // With no header to show it, the language button floats.
    EXPECT_TRUE(library.floatingLanguage()->isVisible());

    source->failLoading = false;
    // The retry loads again, and this time it succeeds.
    QTest::mouseClick(library.loadProblem()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !library.rows().empty(); }));
    settleEvents();
    EXPECT_FALSE(library.loadProblem()->isVisible());
    EXPECT_FALSE(library.floatingLanguage()->isVisible());
}

TEST_F(LibraryFixture, AFailedRefreshKeepsTheCatalogueAndSaysSo) {
    LibraryScreen& library = make();
    const auto before = library.rows().size();
    source->failRefreshing = true;
    library.list()->refresh();
    ASSERT_TRUE(waitUntil([&] { return !library.list()->isRefreshing(); }));
    // Exactly one refresh was tried, and it failed.
    EXPECT_EQ(source->refreshes, 1);
    const auto bars = library.window()->findChildren<SnackBar*>();
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.back()->text(), "You can keep painting offline. Pull down to try again.");
    // The rows from before the refresh are kept.
    EXPECT_EQ(library.rows().size(), before);

    source->failRefreshing = false;
    // A successful refresh goes through loadCatalogue(), so `loads` must grow past this snapshot.
    const int loads = source->loads;
    library.list()->refresh();
    ASSERT_TRUE(waitUntil([&] { return !library.list()->isRefreshing(); }));
    EXPECT_GT(source->loads, loads);  // the catalogue was read again
}

}  // namespace
}  // namespace tinterra::testing

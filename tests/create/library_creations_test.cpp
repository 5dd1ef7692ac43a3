/*
 * Checks the Library's create card and its "My pictures" row against creations kept in the save,
 * driving the real LibraryScreen with mouse clicks. Pictures are kept through keepCreation, either
 * before or after show() builds the screen. shownIds() reads the row back, and answerDelete() goes
 * through a tile's delete badge and the question it raises. The router's location tells whether a
 * click navigated.
 */
#include <QTest>

#include "controls/picture_tile.h"
#include "create/create_card.h"
#include "create/creation_delete.h"
#include "create_fixture.h"
#include "creations/creations.h"
#include "overlays/modal_dialog.h"
#include "overlays/text_button.h"
#include "screens/library_screen.h"
#include "screens/picture_row.h"
#include "support/run_task.h"

namespace tinterra::testing {
namespace {

// A picture as a photo would give, in two colours.
pixfmt::PixPicture madePicture(std::uint8_t first) {
    // Only the first cell varies, so keep(0) and keep(1) keep two pictures that differ in content.
    // The 255 is the empty cell.
    pixfmt::PixPicture picture;
    picture.id = "my-picture";
    picture.title = "My picture";
    picture.palette = {"#CC3322", "#2244AA"};
    picture.frames = {{.width = 4, .height = 3, .cells = {first, 0, 1, 1, 0, 1, 1, 255, 0, 0, 1, 1}}};
    picture.par = 80;
    return picture;
}

// The Library over a save that may hold the player's own pictures.
class LibraryCreationsTest : public GameStateFixture {
protected:
    ~LibraryCreationsTest() override {
        // The screen is built over the container, so it goes first. The container then goes while
        // the rest of the fixture is still there.
        screen.reset();
        container.reset();
    }

    void makeContainer() { container = std::make_unique<StateContainer>(overrides()); }

    // Waits for the keep to finish and gives back the id the picture was kept under.
    std::string keep(std::uint8_t first) { return awaitValue(keepCreation(*container, madePicture(first))); }

    LibraryScreen& show() {
        screen = std::make_unique<LibraryScreen>(*container, router, frames);
        screen->resize(1280, 720);
        screen->show();
        // Waits until the shipped rows exist, so that layout and row order can be checked.
        EXPECT_TRUE(waitUntil([&] { return !screen->rows().empty(); }));
        settleEvents();
        return *screen;
    }

    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        // With no creations there is no row, and the list comes back empty.
        if (screen->myPictures())
            for (PictureTile* tile : screen->myPictures()->tiles()) ids.push_back(tile->meta().id);
        return ids;
    }

    // Presses the delete button of a tile of "My pictures" and answers the question.
    void answerDelete(std::size_t tile, const char* answer) {
        auto* badge = screen->myPictures()->tiles().at(tile)->findChild<DeleteBadge*>();
        ASSERT_NE(badge, nullptr);
        QTest::mouseClick(badge, Qt::LeftButton);
        settleEvents();
        std::vector<ModalDialog*> asking;  // an answered one may still be fading out
        for (ModalDialog* dialog : screen->window()->findChildren<ModalDialog*>())
            if (!dialog->isDismissing()) asking.push_back(dialog);
        ASSERT_EQ(asking.size(), 1u);
        // The answer buttons are found by object name, such as "keep" or "delete".
        auto* button = asking.front()->findChild<TextButton*>(QString::fromLatin1(answer));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settleEvents();
    }

    std::unique_ptr<LibraryScreen> screen;
};

TEST_F(LibraryCreationsTest, TheCreateCardOpensTheCreateScreen) {
    makeContainer();
    show();
    ASSERT_NE(screen->card(), nullptr);
    EXPECT_TRUE(screen->card()->isVisible());
    EXPECT_EQ(screen->card()->title(), text("create_screen.turn_your_own_photo_into_a_picture_to_paint"));
    QTest::mouseClick(screen->card(), Qt::LeftButton, {}, screen->card()->rect().center());
    EXPECT_EQ(router.location(), QStringLiteral("/create"));
}

TEST_F(LibraryCreationsTest, MyPicturesListsTheCreationsNewestFirstAndOnlyWhenThereAreSome) {
    makeContainer();
    show();
    // Shown before anything is kept, the screen has no row. The row appears on its own once keeps
    // land, without the screen being built again.
    EXPECT_EQ(screen->myPictures(), nullptr);

    const std::string older = keep(0);
    const std::string newer = keep(1);
    ASSERT_TRUE(waitUntil([&] { return shownIds().size() == 2; }));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{newer, older}));
    EXPECT_EQ(screen->myPictures()->title(), text("library_screen.my_pictures"));
    // A short row keeps its tiles side by side at its start.
    const auto& tiles = screen->myPictures()->tiles();
    // With two tiles, the second starts one tile width plus the theme's row gap after the first.
    EXPECT_EQ(tiles[1]->x() - tiles[0]->x(), tiles[0]->width() + theme::library::rowTileGap);
    // Right under the create card and the resume card, before the shipped rows.
    EXPECT_EQ(screen->rows().front()->title(), text("library_screen.new"));
    EXPECT_LT(screen->myPictures()->mapTo(screen.get(), QPoint()).y(),
              screen->rows().front()->mapTo(screen.get(), QPoint()).y());

    // Clicking the newest tile opens the paint route for that id.
    QTest::mouseClick(screen->myPictures()->tiles().front(), Qt::LeftButton);
    EXPECT_EQ(router.location(), routes::paintPath(QString::fromStdString(newer)));
}

TEST_F(LibraryCreationsTest, DeletingAsksFirstAndKeepItKeeps) {
    makeContainer();
    const std::string older = keep(0);
    const std::string newer = keep(1);
    show();
    ASSERT_EQ(shownIds(), (std::vector<std::string>{newer, older}));

    answerDelete(0, "keep");
    // Answering keep changes nothing.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{newer, older}));

    answerDelete(0, "delete");
    // Delete removes the tile once the catalogue has changed, and after that the catalogue no
    // longer finds the id.
    ASSERT_TRUE(waitUntil([&] { return shownIds() == std::vector<std::string>{older}; }));
    EXPECT_EQ(catalogue()->find(newer), nullptr);

    answerDelete(0, "delete");
    // Deleting the last creation takes the whole row away.
    ASSERT_TRUE(waitUntil([&] { return screen->myPictures() == nullptr; }));
    EXPECT_TRUE(catalogue()->creations().empty());
}

}  // namespace
}  // namespace tinterra::testing

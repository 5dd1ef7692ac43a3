/*
 * Draws the create screen and the Library to PNG files for checking by eye. Each test drives a
 * screen into a state and grabs it under a name. The fixture's SetUp decides whether anything runs
 * at all, and shoot() is the one place a picture is written.
 */
#include <QDir>

#include "app/app_fonts.h"
#include "controls/picture_tile.h"
#include "create/creation_delete.h"
#include "create_fixture.h"
#include "creations/creations.h"
#include "screens/library_screen.h"
#include "screens/picture_row.h"
#include "support/run_task.h"

// Screenshots of the create screen and of the Library's create card and "My pictures" row,
// drawn offscreen. Only with TINTERRA_CREATE_SHOTS=<folder>.
namespace tinterra::testing {
namespace {

class CreateShots : public CreateFixture {
protected:
    void SetUp() override {
        shots = qEnvironmentVariable("TINTERRA_CREATE_SHOTS");
        // With the variable unset or empty, every test here is skipped, so ordinary runs write no
        // files.
        if (shots.isEmpty()) GTEST_SKIP() << "set TINTERRA_CREATE_SHOTS=<folder> to draw the screenshots";
        QDir().mkpath(shots);
        loadFontsFor("en");
    }

    void shoot(QWidget& widget, const QString& name) {
        // Pending events are handled first, so the grab shows the latest layout and paint.
        settleEvents();
        ASSERT_TRUE(widget.grab().toImage().save(shots + "/" + name + ".png")) << name.toStdString();
    }

    QString shots;
};

TEST_F(CreateShots, BeforeAPhotoAndWithItsPicture) {
    open();
    shoot(*screen, "create_empty");
    pick(photo("colourful.png", colourfulPhoto(400, 300)));
    ASSERT_TRUE(waitForPicture());
    shoot(*screen, "create_preview_wide");
    // The same preview at 600 × 900 shows the narrow layout. The size goes back to 1280 × 720
    // before the refused shot.
    screen->resize(600, 900);
    shoot(*screen, "create_preview_narrow");
    pick(file("refused.txt", "not a photo"));
    ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
    screen->resize(1280, 720);
    shoot(*screen, "create_refused");
}

TEST_F(CreateShots, LibraryWithTheCreateCardAndMyPictures) {
    container = std::make_unique<StateContainer>(overrides());
    const std::vector<QImage> photos{colourfulPhoto(300, 200), twoColourPhoto(Qt::darkCyan, Qt::yellow),
                                     colourfulPhoto(200, 300)};
    for (const QImage& image : photos) {
        const pixfmt::PixPicture made =
            pictureFromPhoto(PreparedPhoto(image), PhotoChoice{32, 6}, "my-picture", "My picture");
        awaitValue(keepCreation(*container, made));
    }
    LibraryScreen library(*container, router, frames);
    library.resize(1280, 720);
    library.show();
    ASSERT_TRUE(waitUntil([&] { return library.myPictures() != nullptr; }));
    for (int round = 0; round < 20; ++round) settleEvents();  // the thumbnails arrive
    shoot(library, "library_my_pictures");
    library.resize(420, 860);
    shoot(library, "library_narrow");
    library.resize(1280, 720);
    auto* badge = library.myPictures()->tiles().front()->findChild<DeleteBadge*>();
    ASSERT_NE(badge, nullptr);
    badge->click();
    // Thirty frames of 16 000 µs move the test clock on by 480 ms, with a frame delivered at each
    // step, so whatever the delete click started has played before the shot.
    for (int frame = 0; frame < 30; ++frame) {
        clock.advanceMicros(16'000);
        frames.deliverFrame();
    }
    shoot(library, "library_delete_question");
}

}  // namespace
}  // namespace tinterra::testing

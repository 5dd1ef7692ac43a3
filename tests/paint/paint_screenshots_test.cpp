/*
 * Draws named PNGs for a person to look at; nothing is compared. `SetUp` skips unless the folder
 * variable is set, loads English and Arabic fonts and builds the real sprites once per run. Each
 * test shapes the picture or save before `open`, acts through the controller, moves the manual
 * clocks with `advance`, then calls `shoot`.
 */
#include <QDir>
#include <QImage>

#include "app/app_fonts.h"
#include "app/localizations_provider.h"
#include "canvas/effects_controller.h"
#include "canvas/palette_bar.h"
#include "canvas/sprites.h"
#include "game/view_transform.h"
#include "paint/save_banner.h"
#include "paint_fixture.h"
#include "state/scripted_backend.h"
#include "state/settings_store.h"

// Screenshots of the paint screen in the states worth looking at, drawn offscreen on the manual
// clocks so that effects are caught mid-flight. Only with TINTERRA_PAINT_SHOTS=<folder>.
namespace tinterra::testing {
namespace {

using namespace std::chrono_literals;

// A 512 x 512 picture of eight colours: rings around the centre, cut by diagonal stripes.
std::shared_ptr<const pixfmt::PixPicture> largePicture() {
    // Worked values: the centre (256, 256) is ring 0, stripe 0, colour '0'; the corner (0, 0) lies
    // 362 pixels out, ring 15, stripe 0, so (15 + 0) % 8 gives '7'.
    std::vector<std::string> rows;
    for (int r = 0; r < 512; ++r) {
        std::string row;
        for (int c = 0; c < 512; ++c) {
            const int dx = c - 256;
            const int dy = r - 256;
            const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 24;
            const int stripe = ((c + r) / 40) % 2;
            row += static_cast<char>('0' + (ring + stripe * 3) % 8);
        }
        rows.push_back(row);
    }
    // Copied so the palette can be replaced with these eight colours.
    auto picture = std::make_shared<pixfmt::PixPicture>(*pictureFromRows(rows, 8));
    picture->palette = {"#FF6B6B", "#FFD93D", "#4ECDC4", "#6EB5FF",
                        "#B388FF", "#FFA26B", "#2E2140", "#F7F2FF"};
    return picture;
}

class PaintShots : public PaintFixture {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TINTERRA_PAINT_SHOTS");
        if (folder.isEmpty()) GTEST_SKIP() << "set TINTERRA_PAINT_SHOTS=<folder> to draw the screenshots";
        QDir().mkpath(folder);
        loadFontsFor("en");
        loadFontsFor("ar");
        // Static, so the sprites are built for the first test and shared by the rest.
        static SpritesPtr drawn = std::make_shared<Sprites>(buildSprites());
        sprites = drawn;
    }

    void shoot(const QString& name) {
        settleEvents();
        // Events are settled first so the grab shows the latest state.
        const QImage image = screen->grab().toImage();
        ASSERT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
    }

    void zoomTo(double scale) {
        ViewTransform& view = body().view();
        // Aims at the view's centre at the new scale, then runs 90 frames of 16 ms, 1.44 s on the
        // clocks, before the shot.
        view.animateTo(view.offsetCentring(QPointF(view.width() / 2.0, view.height() / 2.0), scale), scale,
                       false);
        for (int frame = 0; frame < 90; ++frame) advance(16ms);
    }

    QString folder;
};

TEST_F(PaintShots, LargePictureFittedAndZoomed) {
    picture = namedPicture(largePicture(), pictureId);
    open();
    shoot("large_fitted");
    zoomTo(12);
    shoot("large_12px");
    zoomTo(40);
    shoot("large_40px");
}

TEST_F(PaintShots, WrongCellAndEffectsInFlight) {
    picture = namedPicture(pictureFromRows({"00112233", "00112233", "44556677", "44556677"}, 8), pictureId);
    open();
    // Strokes are (x, y): cell (0, 0) wants colour 0, so colour 1 is wrong there, while (0, 1) and
    // (1, 1) below want 0 and are right.
    controller().select(1);
    controller().strokeStart(0, 0);  // a wrong colour
    advance(120ms);
    shoot("wrong_cell");
    controller().select(0);
    controller().strokeStart(0, 1);
    controller().strokeStart(1, 1);
    advance(160ms);
    shoot("effects_in_flight");
}

TEST_F(PaintShots, CompletedColourCollapses) {
    picture = namedPicture(pictureFromRows({"0011223344", "0011223344"}, 5), pictureId);
    open();
    controller().select(1);
    // Colour 1 fills columns 2 and 3 of both rows, so these four strokes complete it; the shots
    // come 150 ms and 400 ms later.
    for (int c = 2; c < 4; ++c)
        for (int r = 0; r < 2; ++r) controller().strokeStart(c, r);
    advance(150ms);
    shoot("colour_popping");
    advance(250ms);
    shoot("colour_collapsing");
}

TEST_F(PaintShots, BucketWithoutChargesAndTheSaveBanner) {
    auto failing = std::make_shared<ScriptedBackend>();
    failing->failWrites = true;
    // Set before `open` so the overrides hand the screen this backend, whose writes fail.
    storage = std::make_shared<AppStorage>(failing);
    PictureProgress record = recordWith(1);
    record.bucketsLeft = 0;
    saveRecord(record);
    open();
    // The save goes through the failing backend, which is what brings up the banner.
    body().saveNow();
    ASSERT_TRUE(waitUntil([&] { return body().saveBanner()->isVisible(); }));
    advance(300ms);
    shoot("no_buckets_and_banner");
}

TEST_F(PaintShots, Arabic) {
    storage->update(SettingsStore::sectionName,
                    Json{{"sparkle", true}, {"numbers", true}, {"language", "ar"}});
    open();
    // Direction follows the loaded localisation's right-to-left flag.
    screen->setLayoutDirection(container->read(localizationsProvider).rtl() ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
    controller().strokeStart(0, 0);
    advance(1000ms);
    shoot("arabic");
}

}  // namespace
}  // namespace tinterra::testing

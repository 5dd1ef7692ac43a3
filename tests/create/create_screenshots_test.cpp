#include <QDir>

#include "app/app_fonts.h"
#include "create_fixture.h"

// Screenshots of the create screen and of the Library's create card and "My pictures" row,
// drawn offscreen. Only with TINTERRA_CREATE_SHOTS=<folder>.
namespace tinterra::testing {
namespace {

class CreateShots : public CreateFixture {
protected:
    void SetUp() override {
        shots = qEnvironmentVariable("TINTERRA_CREATE_SHOTS");
        if (shots.isEmpty()) GTEST_SKIP() << "set TINTERRA_CREATE_SHOTS=<folder> to draw the screenshots";
        QDir().mkpath(shots);
        loadFontsFor("en");
    }

    void shoot(QWidget& widget, const QString& name) {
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
    screen->resize(600, 900);
    shoot(*screen, "create_preview_narrow");
    pick(file("refused.txt", "not a photo"));
    ASSERT_TRUE(waitUntil([&] { return !screen->problem().isEmpty(); }));
    screen->resize(1280, 720);
    shoot(*screen, "create_refused");
}

}  // namespace
}  // namespace tinterra::testing

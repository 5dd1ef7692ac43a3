/*
 * Screenshots are drawn by a fixture whose SetUp skips every test unless the output folder is set.
 * SetUp then loads the cat picture from the source tree, sizes host to 1280×720 and paints it with
 * the theme background. Each test builds widgets on host and calls shoot, which settles events and
 * saves a grab of the whole host under a given name. Reduced motion is turned on so that panels
 * settle without waiting on animation.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/mode_chip.h"
#include "export/picture_export.h"
#include "export/print_options.h"
#include "export/print_preview.h"
#include "export_fixture.h"
#include "overlays/modal_overlay.h"
#include "pixfmt/parser.h"

// Screenshots of the print options and the saved message in a window of the game's size, drawn
// offscreen. Only with TINTERRA_EXPORT_SHOTS=<folder>.
namespace tinterra::testing {
namespace {

// The path is relative to TINTERRA_SOURCE_DIR. A file that cannot be opened gives null, which
// SetUp asserts against.
PicturePtr shippedCat() {
    QFile file(qEnvironmentVariable("TINTERRA_SOURCE_DIR") +
               "/assets/mock-cdn/batches/2026-09-01-starter/cat-02/image.pix");
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    return std::make_shared<pixfmt::PixPicture>(pixfmt::parsePix(file.readAll().toStdString()));
}

class ExportShots : public ExportTest {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TINTERRA_EXPORT_SHOTS");
        if (folder.isEmpty()) GTEST_SKIP() << "set TINTERRA_EXPORT_SHOTS=<folder> to draw the screenshots";
        QDir().mkpath(folder);
        picture = shippedCat();
        ASSERT_NE(picture, nullptr);
        frames.setReducedMotion(true);
        host.resize(1280, 720);
        // Without auto-fill and the palette colour, the grab would show no window background
        // behind the widgets.
        host.setAutoFillBackground(true);
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window, theme::colours::background);
        host.setPalette(colours);
    }

    void shoot(const QString& name) {
        settleEvents();
        // save returns false when it cannot write. The failure message then names the shot.
        ASSERT_TRUE(host.grab().toImage().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    QString folder;
    PicturePtr picture;
};

TEST_F(ExportShots, PrintOptionsOfAFinishedAndAnUnfinishedPictureInEachMode) {
    for (const bool finished : {true, false}) {
        auto* opener = new QPushButton("open", &host);
        opener->show();
        showPicturePrintOptions(opener, *container, frames, picture, "cat-02", finished);
        settleEvents();
        auto* options = host.findChild<PrintOptions*>();
        ASSERT_NE(options, nullptr);
        // One shot per chip. Each waits for that mode's page, and the file name joins finished or
        // unfinished with the mode's name.
        for (const auto& [mode, chip] : options->chips()) {
            options->choose(mode);
            ASSERT_TRUE(waitUntil([&] { return options->preview()->state() == PrintPreview::State::page; }));
            shoot(QString("print-options-%1-%2")
                      .arg(finished ? "finished" : "unfinished", QString::fromLatin1(printModeName(mode))));
        }
        // Both objects are deleted so that the next pass's findChild finds only the new panel.
        delete ModalOverlay::of(options);
        delete opener;
    }
}

TEST_F(ExportShots, PictureSaved) {
    auto* column = new QVBoxLayout(&host);
    // The margins place the button away from the edges, with the stretch below it keeping it at
    // its natural height.
    column->setContentsMargins(400, 300, 400, 0);
    auto* save = new PictureExportButton(*container, frames, picture, "cat-02", false);
    column->addWidget(save);
    column->addStretch(1);
    settleEvents();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !save->isBusy(); }));
    // Moves the animation clock forward twenty steps of 16 before the shot, so the saved message
    // is caught after it has moved.
    for (int frame = 0; frame < 20; ++frame) advance(16);
    shoot("picture-saved");
}

}  // namespace
}  // namespace tinterra::testing

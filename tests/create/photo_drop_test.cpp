/*
 * Drops files onto the whole game window to check two things: a local photo opens the create
 * screen with that photo, and other drags are turned down. launch() builds AppRoot over an empty
 * save. drop() plays a drag-enter and then a drop at the window's middle. createScreen() reads the
 * page the router view shows once its transition is done.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/router_view.h"
#include "create/pending_photo.h"
#include "create/picture_preview.h"
#include "create_fixture.h"
#include "main/app_root.h"

namespace tinterra::testing {
namespace {

std::unique_ptr<QMimeData> carrying(const QList<QUrl>& urls, const QString& text = {}) {
    // Urls and text are set only when given, so a case can carry one without the other.
    auto data = std::make_unique<QMimeData>();
    if (!urls.isEmpty()) data->setUrls(urls);
    if (!text.isEmpty()) data->setText(text);
    return data;
}

// The whole game over an empty save, to drop files onto its window.
class PhotoDropTest : public CreateFixture {
protected:
    AppRoot& launch() {
        container = std::make_unique<StateContainer>(overrides());
        app = std::make_unique<AppRoot>(*container, frames);
        app->resize(1280, 720);
        app->show();
        settleEvents();
        return *app;
    }
    ~PhotoDropTest() override { app.reset(); }

    // Holds `data` over the window and lets go; whether the window took the drag.
    bool drop(const QMimeData& data) {
        const QPointF middle(640, 360);
        // The middle of the 1280 × 720 window, offering either copy or link.
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(app.get(), &enter);
        // A drag the window turns down on entry gets no drop at all, and counts as not taken.
        if (!enter.isAccepted()) return false;
        // The drop uses the action the window chose when the drag entered.
        QDropEvent release(middle, enter.dropAction(), &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(app.get(), &release);
        return release.isAccepted();
    }

    CreateScreen* createScreen() {
        // Finishing the transition first makes the top page the one navigated to, not one on its
        // way out. The cast gives null if that page is not a create screen.
        app->routerView()->finishTransition();
        return qobject_cast<CreateScreen*>(app->routerView()->topFullScreenPage());
    }

    std::unique_ptr<AppRoot> app;
};

TEST_F(PhotoDropTest, ADroppedPhotoOpensTheCreateScreenWithIt) {
    launch();
    ASSERT_TRUE(
        drop(*carrying({QUrl::fromLocalFile(photo("dropped.png", twoColourPhoto(Qt::red, Qt::blue)))})));
    EXPECT_EQ(app->router().location(), QStringLiteral("/create"));
    CreateScreen* page = createScreen();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->conversion().upToDate(); }));
    const QImage first = page->preview()->picture();
    EXPECT_FALSE(first.isNull());

    // Another photo dropped while the screen is up replaces the first one there.
    ASSERT_TRUE(
        drop(*carrying({QUrl::fromLocalFile(photo("second.png", twoColourPhoto(Qt::green, Qt::white)))})));
    EXPECT_EQ(app->routerView()->fullScreenPageCount(), 1);
    // The second drop does not push a second create screen.
    EXPECT_EQ(createScreen(), page);
    ASSERT_TRUE(
        waitUntil([&] { return page->conversion().upToDate() && page->preview()->picture() != first; }));
    EXPECT_FALSE(container->read(pendingPhotoProvider)->take().has_value());  // taken by the screen
}

TEST_F(PhotoDropTest, DragsWithoutALocalFileAreNotTaken) {
    launch();
    QDir().mkpath(folder.filePath("album"));
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
    };
    std::vector<Case> cases;
    cases.push_back({"web address", carrying({QUrl("https://example.com/cat.png")})});
    // A path sent as text, with no url.
    cases.push_back({"plain text", carrying({}, folder.filePath("dropped.png"))});
    cases.push_back({"folder", carrying({QUrl::fromLocalFile(folder.filePath("album"))})});
    for (const Case& c : cases) {
        // Each case must be refused and must leave the player on the Library.
        EXPECT_FALSE(drop(*c.data)) << c.what;
        EXPECT_EQ(app->router().location(), QStringLiteral("/library")) << c.what;
    }
    // Of several files, the first local one is taken.
    const QString second = photo("b.png", twoColourPhoto(Qt::red, Qt::blue));
    const auto mixed = carrying({QUrl("https://example.com/a.png"), QUrl::fromLocalFile(second)});
    // droppedFile skips the web address and gives back the local path.
    EXPECT_EQ(droppedFile(mixed.get()), second);
}

}  // namespace
}  // namespace tinterra::testing

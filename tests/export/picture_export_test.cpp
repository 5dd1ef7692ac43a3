/*
 * Checks how picture ids become export file names, and how `PictureExportButton` exchanges calls
 * with a fake desktop over the platform channel. Each button test clicks and waits until the
 * button is no longer busy. It then reads the calls the desktop recorded and the snack bar texts
 * shown in the host. The cases cover every kind of answer, platform errors, a missing native side,
 * a held reply, a button deleted mid-call, and a button made before its picture exists.
 */
#include "export/picture_export.h"

#include <QVBoxLayout>

#include "app/picture_renderer.h"
#include "export/export_arguments.h"
#include "export_fixture.h"

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::brokenPicture;
using testing::ExportTest;
using testing::FakeDesktop;
using testing::settleEvents;
using testing::smallPicture;
using testing::waitUntil;

TEST(ExportFileNames, IdsBecomePlainFileNamesForSavingSharingAndPrinting) {
    struct Case {
        QString id;
        QString exported;
        QString printedEmpty;
    };
    // Each character other than letters, digits, '-' and '_' becomes one '_'. "../up/cat" thus
    // gives "___up_cat", and each "é" in "chat-été" becomes a single '_'. Every name gets the
    // "Tinterra-" prefix, and print names add the mode before ".png".
    for (const Case& c : {Case{"cat-02", "Tinterra-cat-02.png", "Tinterra-cat-02-empty.png"},
                          Case{"cat.02", "Tinterra-cat_02.png", "Tinterra-cat_02-empty.png"},
                          Case{"my cat_2", "Tinterra-my_cat_2.png", "Tinterra-my_cat_2-empty.png"},
                          Case{"../up/cat", "Tinterra-___up_cat.png", "Tinterra-___up_cat-empty.png"},
                          Case{"chat-été", "Tinterra-chat-_t_.png", "Tinterra-chat-_t_-empty.png"}}) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(exportFileName(c.id), c.exported);
        EXPECT_EQ(printFileName(c.id, PicturePrintMode::empty), c.printedEmpty);
    }
    EXPECT_EQ(printFileName("cat-02", PicturePrintMode::numbered), "Tinterra-cat-02-numbered.png");
    EXPECT_EQ(printFileName("cat-02", PicturePrintMode::colour), "Tinterra-cat-02-colour.png");
}

TEST_F(ExportTest, SavingHandsTheDesktopThePictureItsNamesAndWhereTheButtonIs) {
    auto* column = new QVBoxLayout(&host);
    // The margins place the button at (30, 40) in the host, the origin later expected in the
    // anchor.
    column->setContentsMargins(30, 40, 30, 0);
    // The title sent to the desktop comes from the game's own data for "cat-02", not from the
    // picture's "Little cat".
    auto* button = new PictureExportButton(*container, frames, smallPicture(), "cat-02", false);
    column->addWidget(button);
    column->addStretch(1);
    settleEvents();
    EXPECT_EQ(button->label(), "Save picture");
    EXPECT_TRUE(button->isSecondary());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !button->isBusy(); }));

    ASSERT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(desktop.calls[0].method, "saveImage");
    const QVariantMap& arguments = desktop.calls[0].arguments;
    // `QVariantMap` keeps its keys sorted, so this checks that exactly these five keys are sent.
    EXPECT_EQ(arguments.keys(), (QStringList{"anchor", "bytes", "filename", "shareLabel", "title"}));
    const QImage sent = QImage::fromData(arguments["bytes"].toByteArray(), "PNG");
    // Decoded images are compared rather than PNG bytes, so only the pixels have to agree.
    const QImage expected = QImage::fromData(awaitValue(renderPicturePng(*smallPicture())), "PNG");
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(arguments["title"].toString(), "Sleepy Cat");  // the game's own title of cat-02
    EXPECT_EQ(arguments["shareLabel"].toString(), "Share");
    EXPECT_EQ(arguments["filename"].toString(), "Tinterra-cat-02.png");
    EXPECT_EQ(arguments["anchor"].toList(),
              (QVariantList{30.0, 40.0, double(button->width()), double(button->height())}));
    EXPECT_EQ(snackBars(), QStringList{"Picture saved."});
}

TEST_F(ExportTest, WhatThePlayerIsToldAfterEachAnswer) {
    struct Case {
        const char* name;
        bool share;
        FakeDesktop::Reply reply;
        QVariant answer;
        bool nativeSide;
        bool broken;
        QStringList told;
    };
    // A native error, a missing handler and an unrenderable picture all end in this same message.
    const QStringList failed{"Could not export this picture. Please try again."};
    for (const Case& c : {
             // Only true, "pictures" and, for sharing, "clipboard" produce a message. A false or
             // empty answer, a share answered with true, and a save answered with "clipboard" all
             // show nothing.
             Case{"saved", false, FakeDesktop::Reply::answer, true, true, false, {"Picture saved."}},
             Case{"save declined", false, FakeDesktop::Reply::answer, false, true, false, {}},
             Case{"save without answer", false, FakeDesktop::Reply::answer, QVariant(), true, false, {}},
             Case{"save failed natively", false, FakeDesktop::Reply::platformError, {}, true, false, failed},
             Case{"save without a native side", false, FakeDesktop::Reply::answer, true, false, false,
                  failed},
             Case{"picture cannot be rendered", false, FakeDesktop::Reply::answer, true, true, true, failed},
             Case{"shared", true, FakeDesktop::Reply::answer, true, true, false, {}},
             Case{"saved to the Pictures folder",
                  false,
                  FakeDesktop::Reply::answer,
                  "pictures",
                  true,
                  false,
                  {"Saved to Pictures › Tinterra"}},
             Case{"copied to the clipboard",
                  true,
                  FakeDesktop::Reply::answer,
                  "clipboard",
                  true,
                  false,
                  {"Picture copied."}},
             Case{"an answer of another place",
                  false,
                  FakeDesktop::Reply::answer,
                  "clipboard",
                  true,
                  false,
                  {}},
             Case{"share failed natively", true, FakeDesktop::Reply::platformError, {}, true, false, failed},
             Case{"share without a native side", true, FakeDesktop::Reply::answer, true, false, false,
                  failed},
         }) {
        SCOPED_TRACE(c.name);
        // Bars left from the previous case are discarded, so each case sees only its own message.
        for (SnackBar* bar : host.findChildren<SnackBar*>()) bar->discard();
        desktop.calls.clear();
        desktop.reply = c.reply;
        desktop.answer = c.answer;
        if (c.nativeSide) {
            desktop.install();
        } else {
            desktop.uninstall();
        }
        auto button = std::make_unique<PictureExportButton>(
            *container, frames, c.broken ? brokenPicture() : smallPicture(), "cat-02", c.share, &host);
        button->show();
        EXPECT_EQ(button->label(), c.share ? "Share" : "Save picture");
        QTest::mouseClick(button.get(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !button->isBusy(); }));
        EXPECT_EQ(snackBars(), c.told);
        // Calls are only checked when the handler is installed and the picture renders, since
        // otherwise no call is recorded.
        if (c.nativeSide && !c.broken) {
            ASSERT_EQ(desktop.calls.size(), 1u);
            EXPECT_EQ(desktop.calls[0].method, c.share ? "shareImage" : "saveImage");
        }
    }
}

TEST_F(ExportTest, WhileASaveRunsTheButtonReadsOpeningAndASecondPressDoesNothing) {
    // With the reply held, the channel call stays pending until `held` is completed.
    desktop.reply = FakeDesktop::Reply::hold;
    PictureExportButton button(*container, frames, smallPicture(), "cat-02", false, &host);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The wait is for the recorded call, because the click only starts work that runs later.
    ASSERT_TRUE(waitUntil([&] { return desktop.calls.size() == 1; }));
    EXPECT_TRUE(button.isBusy());
    EXPECT_EQ(button.label(), "Opening…");
    EXPECT_FALSE(button.hasAction());
    // While the button is busy it has no action, so this second click sends no further call.
    QTest::mouseClick(&button, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(desktop.calls.size(), 1u);

    desktop.held.complete(true);
    ASSERT_TRUE(waitUntil([&] { return !button.isBusy(); }));
    EXPECT_EQ(button.label(), "Save picture");
    EXPECT_TRUE(button.hasAction());
    EXPECT_EQ(snackBars(), QStringList{"Picture saved."});
}

TEST_F(ExportTest, ASaveConfirmedAfterTheButtonWentShowsNothing) {
    desktop.reply = FakeDesktop::Reply::hold;
    auto* button = new PictureExportButton(*container, frames, smallPicture(), "cat-02", false, &host);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return desktop.calls.size() == 1; }));
    // The button is deleted while its call is pending, and completing the call afterwards must
    // show no snack bar.
    delete button;
    desktop.held.complete(true);
    settleEvents();
    EXPECT_TRUE(snackBars().isEmpty());
}

TEST_F(ExportTest, WithoutAPictureTheButtonsWaitForIt) {
    // Without a picture the button has no action and a click sends nothing; `setPicture` enables
    // it.
    PictureExportButton share(*container, frames, nullptr, "cat-02", true, &host);
    share.show();
    EXPECT_FALSE(share.hasAction());
    QTest::mouseClick(&share, Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(desktop.calls.empty());
    share.setPicture(smallPicture());
    EXPECT_TRUE(share.hasAction());

    // The label follows a change of messages, here to a French text for the share key.
    setMessages(language("fr", {{"picture_export.share", QString("Partager"), ""}}));
    EXPECT_EQ(share.label(), "Partager");
}

}  // namespace
}  // namespace tinterra

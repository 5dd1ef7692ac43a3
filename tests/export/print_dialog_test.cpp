// Printing as a parent does it: the print options, the Print button, the system print dialog
// answered by hand, and the page that comes out of it.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/picture_renderer.h"
#include "app/text_block.h"
#include "controls/big_button.h"
#include "export/mode_chip.h"
#include "export/print_options.h"
#include "export/print_preview.h"
#include "export_fixture.h"
#include "native/image_actions.h"
#include "native/platform_channel_handler.h"
#include "overlays/text_button.h"

namespace tinterra {
namespace {

using testing::ExportTest;
using testing::smallPicture;
using testing::waitUntil;

// Hidden dialogs are still listed among all widgets, so only a visible one counts. Null means no
// print dialog is open.
QPrintDialog* shownPrintDialog() {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QPrintDialog*>(widget);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Pages of a PDF as pdftoppm reads them.
int pdfPageCount(const QString& pdf) {
    // Runs pdfinfo and reads its "Pages:" line. A run that does not finish within 30 s, or output
    // without that line, gives -1.
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished(30000)) return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// With TINTERRA_PRINT_SHOTS=DIR the printed PDFs stay there, to look at.
void keepForALook(const QString& pdf) {
    const QString folder = qEnvironmentVariable("TINTERRA_PRINT_SHOTS");
    // An empty or unset variable keeps nothing.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString kept = folder + "/" + QFileInfo(pdf).fileName();
    // QFile::copy will not overwrite an existing file, so the old copy is removed first and a
    // rerun replaces it.
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

class PrintDialogTest : public ExportTest {
protected:
    // Installs the native image actions and the platform channel handler for every test, because
    // the Print press must open a real system print dialog here.
    PrintDialogTest() {
        native::addImageActions();
        native::registerPlatformChannel();
    }

    // Opens the print options from a button of the window, as the game does, and presses Print
    // once the page is ready. Returns the system dialog that opens.
    QPrintDialog* pressPrint(PicturePtr picture = smallPicture()) {
        // The opener is a child of host, which owns it. The panel is opened from it as from a
        // control of the window.
        opener = new QPushButton("open", &host);
        opener->show();
        showPicturePrintOptions(opener, *container, frames, std::move(picture), "cat-02", true);
        options = host.findChild<PrintOptions*>();
        if (!options) return nullptr;
        // Print is pressed only once the preview shows its page. Any failed wait returns null, and
        // each test asserts against that.
        if (!waitUntil([&] { return options->preview()->state() == PrintPreview::State::page; }))
            return nullptr;
        QTest::mouseClick(options->printButton(), Qt::LeftButton);
        // Allows up to 60 s for the system dialog to appear, then returns the same visible dialog.
        if (!waitUntil([] { return shownPrintDialog() != nullptr; }, std::chrono::seconds(60)))
            return nullptr;
        return shownPrintDialog();
    }

    // Chooses "Print to File (PDF)" with `pdf` as its file and confirms.
    static void printToPdf(QPrintDialog* dialog, const QString& pdf) {
        // The printer list and the file field are looked up by their object names. An ASSERT in
        // this void helper returns from the helper only, so the test carries on and fails in its
        // later checks.
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* fileName = dialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(fileName, nullptr);
        printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)" comes last
        fileName->setText(pdf);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    void expectReadyAgain() {
        // The busy state must clear within 60 s. After that the panel must be back to its idle
        // look: a Print label with an action, Cancel enabled, every chip enabled and no error.
        ASSERT_TRUE(waitUntil([&] { return !options->isBusy(); }, std::chrono::seconds(60)))
            << "the panel waits for ever";
        EXPECT_EQ(options->printButton()->label(), "Print");
        EXPECT_TRUE(options->printButton()->hasAction());
        EXPECT_TRUE(options->cancelButton()->isEnabled());
        for (const auto& [mode, chip] : options->chips()) EXPECT_TRUE(chip->isEnabled());
        EXPECT_FALSE(options->error());
    }

    QPushButton* opener = nullptr;
    PrintOptions* options = nullptr;
    // Deleted with the fixture, so the printed PDFs disappear unless keepForALook copies them.
    QTemporaryDir output;
};

TEST_F(PrintDialogTest, PrintingToAPdfFileWritesThePageAndThePanelIsReadyAgain) {
    // Without pdfinfo the page count cannot be read, so the test is skipped rather than failed.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "pdfinfo is missing";
    QPrintDialog* dialog = pressPrint();
    ASSERT_NE(dialog, nullptr);
    const QString pdf = output.filePath("page.pdf");
    printToPdf(dialog, pdf);

    expectReadyAgain();
    // Confirming the dialog must also close it.
    EXPECT_EQ(shownPrintDialog(), nullptr);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    keepForALook(pdf);
}

TEST_F(PrintDialogTest, APictureTooLargeForOneSheetPrintsTheMapAndEveryPart) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "pdfinfo is missing";
    QPrintDialog* dialog = pressPrint(testing::balloonSizedPicture());
    ASSERT_NE(dialog, nullptr);
    // The panel announces its 10 sheets while the system dialog is still open.
    EXPECT_EQ(testing::plain(options->sheetsText()->text()), "Prints on 10 pages");
    const QString pdf = output.filePath("balloon.pdf");
    printToPdf(dialog, pdf);

    expectReadyAgain();
    // The PDF must hold the same 10 pages that the panel announced.
    EXPECT_EQ(pdfPageCount(pdf), 10);
    keepForALook(pdf);
}

TEST_F(PrintDialogTest, CancellingTheDialogPrintsNothingAndThePanelIsReadyAgain) {
    QPrintDialog* dialog = pressPrint();
    ASSERT_NE(dialog, nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);

    expectReadyAgain();
    EXPECT_EQ(shownPrintDialog(), nullptr);
    // The temporary folder stays empty, so cancelling wrote no file.
    EXPECT_TRUE(QDir(output.path()).isEmpty());
}

TEST_F(PrintDialogTest, ADialogClosedWithItsWindowCountsAsCancelled) {
    QPrintDialog* dialog = pressPrint();
    ASSERT_NE(dialog, nullptr);
    // Deleting the dialog object stands in for closing its window. Without that, expectReadyAgain
    // would time out with "the panel waits for ever".
    delete dialog;
    expectReadyAgain();
}

}  // namespace
}  // namespace tinterra

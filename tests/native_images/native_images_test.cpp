/*
 * Exercises the desktop image actions through the platform method channel, and the printing
 * helpers directly. Each ImageActions test gets a temporary home: HOME and XDG_CONFIG_HOME point
 * into it for the test's lifetime, so saves land in "<home>/Pictures/Tinterra" and the real
 * folders stay untouched. saveImage is checked for numbering of repeated names, for links that
 * must not be written through, for a read-only folder and for refused names and bytes; printImage
 * and shareImage are checked for their argument checks and the clipboard contents. Printing to PDF
 * is verified by rasterising the file with pdftoppm and comparing it with the expected placement
 * and preview.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

#include "app/app_fonts.h"
#include "app/picture_renderer.h"
#include "native/image_actions.h"
#include "native/picture_printing.h"
#include "native/picture_saving.h"
#include "native/platform_channel_handler.h"
#include "pixfmt/parser.h"
#include "platform/method_channel.h"
#include "state/platform_channel.h"
#include "support/run_task.h"

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace tinterra {
namespace {

using testing::awaitValue;
using testing::runTask;

// Encodes the image as PNG into an in-memory byte array through a QBuffer.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 6 × 4 picture that is transparent except for two coloured pixels, so that both alpha and exact
// colours must survive a round trip.
QImage sampleImage() {
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(1, 1, QColor(0xE0, 0x20, 0x20));
    image.setPixelColor(4, 2, QColor(0x20, 0x40, 0xE0));
    return image;
}

// Sets an environment variable for the object's lifetime, then restores the earlier value, or
// unsets the variable if it was not set before. Only the pointer `name` is kept, so the string it
// points to must outlive the object; the uses here pass literals.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variable, const QByteArray& value)
        : name(variable), before(qgetenv(variable)), had(qEnvironmentVariableIsSet(variable)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had) {
            qputenv(name, before);
        } else {
            qunsetenv(name);
        }
    }

private:
    const char* name;
    QByteArray before;
    bool had = false;
};

// The channel with the desktop's image actions, and a home of the test's own, so that the
// pictures folder is "<home>/Pictures".
class ImageActions : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so HOME and XDG_CONFIG_HOME already point into `home`
    // when the actions are added.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        native::addImageActions();
        native::registerPlatformChannel();
    }

    QVariant call(const QString& method, const QVariantMap& arguments) {
        return awaitValue(channel.invokeMethod(method, arguments));
    }

    // The error code of a call that must fail on the native side.
    QString failureOf(const QString& method, const QVariantMap& arguments) {
        auto outcome = runTask(channel.invokeMethod(method, arguments));
        if (!outcome->finished) return "(hung)";
        if (!outcome->error) return "(answered)";
        try {
            std::rethrow_exception(outcome->error);
        } catch (const PlatformException& error) {
            return error.code();
        } catch (...) {
            return "(other error)";
        }
    }

    // The folder that native::savedPicturesDirectory() is expected to return under the test's
    // home; the first test checks this.
    QString picturesFolder() const { return home.path() + "/Pictures/Tinterra"; }

    QStringList folderEntries() const {
        // Hidden files are listed too, so a leftover dot-named temporary file would show. Sorting
        // by name keeps comparisons with fixed lists stable.
        return QDir(picturesFolder())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    static QVariantMap saveArguments(const QString& fileName, const QByteArray& png = pngOf(sampleImage())) {
        return {{"bytes", png}, {"title", "Cat"}, {"shareLabel", "Share"}, {"filename", fileName}};
    }

    // The declaration order matters: `home` must exist before the two variables read its path, and
    // because members are destroyed in reverse order, the variables are restored before the folder
    // is removed.
    QTemporaryDir home;
    ScopedEnvironment homeVariable{"HOME", home.path().toUtf8()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", (home.path() + "/config").toUtf8()};
    MethodChannel channel{platformChannelName};
};

TEST_F(ImageActions, SaveWritesTheWholePictureIntoANewPicturesFolder) {
    // Confirms that the folder resolves under the test's home and does not exist yet, so the save
    // has to create it.
    ASSERT_EQ(native::savedPicturesDirectory(), picturesFolder());
    ASSERT_FALSE(QFileInfo::exists(picturesFolder()));
    const QByteArray png = pngOf(sampleImage());

    EXPECT_EQ(call("saveImage", saveArguments("Tinterra-cat-02.png", png)), QVariant("pictures"));

    EXPECT_EQ(folderEntries(), QStringList{"Tinterra-cat-02.png"});  // no temporary file left
    QFile saved(picturesFolder() + "/Tinterra-cat-02.png");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
}

// The second save of a name gets " (2)" before the extension and the third gets " (3)". The first
// file keeps its content.
TEST_F(ImageActions, ASecondAndThirdSaveOfOneNameAreNumberedAndNothingIsReplaced) {
    const QByteArray first = pngOf(sampleImage());
    QImage other = sampleImage();
    other.fill(Qt::green);
    const QByteArray second = pngOf(other);

    EXPECT_EQ(call("saveImage", saveArguments("Tinterra-cat-02.png", first)), QVariant("pictures"));
    EXPECT_EQ(call("saveImage", saveArguments("Tinterra-cat-02.png", second)), QVariant("pictures"));
    EXPECT_EQ(call("saveImage", saveArguments("Tinterra-cat-02.png", second)), QVariant("pictures"));

    // In this order because ' ' sorts before '.', so "Tinterra-cat-02 (2).png" comes before
    // "Tinterra-cat-02.png".
    EXPECT_EQ(folderEntries(),
              (QStringList{"Tinterra-cat-02 (2).png", "Tinterra-cat-02 (3).png", "Tinterra-cat-02.png"}));
    QFile original(picturesFolder() + "/Tinterra-cat-02.png");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), first);
    QFile numbered(picturesFolder() + "/Tinterra-cat-02 (2).png");
    ASSERT_TRUE(numbered.open(QIODevice::ReadOnly));
    EXPECT_EQ(numbered.readAll(), second);
}

#ifdef Q_OS_UNIX
// A link in the folder counts as taken, also one that points nowhere: the save never writes
// through it, never replaces it and moves on to the next number.
TEST_F(ImageActions, ALinkInThePicturesFolderIsNeverWrittenThrough) {
    // The folder is made ahead of the save so the two links can be planted in it.
    ASSERT_TRUE(QDir().mkpath(picturesFolder()));
    const QString elsewhere = home.path() + "/elsewhere.png";
    const QString existing = home.path() + "/existing.txt";
    QFile keep(existing);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    keep.close();
    // QFile::link(target, linkName): the plain name becomes a link to a file that does not exist.
    ASSERT_TRUE(QFile::link(elsewhere, picturesFolder() + "/Tinterra-cat-02.png"));  // points nowhere
    ASSERT_TRUE(QFile::link(existing, picturesFolder() + "/Tinterra-cat-02 (2).png"));
    const QByteArray png = pngOf(sampleImage());

    EXPECT_EQ(call("saveImage", saveArguments("Tinterra-cat-02.png", png)), QVariant("pictures"));

    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "written through a dangling link";
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    EXPECT_EQ(QFileInfo(picturesFolder() + "/Tinterra-cat-02.png").symLinkTarget(), elsewhere);
    // The plain name and " (2)" are both taken by links, so the save has to go on to " (3)" and
    // write a regular file.
    QFile saved(picturesFolder() + "/Tinterra-cat-02 (3).png");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QFileInfo(saved.fileName()).isSymLink());
    EXPECT_EQ(saved.readAll(), png);
    // Nothing else is left in the folder, links that point nowhere counted.
    EXPECT_EQ(QDir(picturesFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
              (QStringList{"Tinterra-cat-02 (2).png", "Tinterra-cat-02 (3).png", "Tinterra-cat-02.png"}));
}
#endif

// Root writes anywhere; as root the save runs with the file-system rights of "nobody".
class FileSystemRightsOfNobody {
public:
    // An effective uid of 0 bypasses permission bits, so the read-only folder would not stop a
    // save run as root. setfsuid changes only the uid used for file access checks, and it is
    // applied only when running as root on Linux; elsewhere the object does nothing.
    FileSystemRightsOfNobody() {
#ifdef Q_OS_LINUX
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            dropped = true;
        }
#endif
    }
    ~FileSystemRightsOfNobody() {
#ifdef Q_OS_LINUX
        // Gives the file-system rights back to root only if they were dropped.
        if (dropped) ::setfsuid(0);
#endif
    }

private:
    bool dropped = false;
};

TEST_F(ImageActions, AReadOnlyPicturesFolderIsANativeErrorAndLeavesNothingBehind) {
    ASSERT_TRUE(QDir().mkpath(picturesFolder()));
    // Read and search rights only, with no write bit for owner, group or others. They are set on
    // home, Pictures and Tinterra so no level can be written or created in.
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    for (const QString& folder : {home.path(), home.path() + "/Pictures", picturesFolder()})
        ASSERT_TRUE(QFile::setPermissions(folder, readable));

    QString code;
    {
        // Scoped, so root's file rights return before the checks and the later clean-up.
        FileSystemRightsOfNobody nobody;
        // The save must fail with the code "unavailable" and leave no partial or temporary file
        // behind.
        code = failureOf("saveImage", saveArguments("Tinterra-cat-02.png"));
    }
    EXPECT_EQ(code, "unavailable");
    EXPECT_TRUE(folderEntries().isEmpty());
    QFile::setPermissions(picturesFolder(), readable | QFile::WriteOwner);
}

TEST_F(ImageActions, NamesThatAreNoPlainPictureNameAndBytesThatAreNoImageAreRefused) {
    struct Case {
        QString fileName;
        QByteArray bytes;
        QString code;
    };
    const QByteArray png = pngOf(sampleImage());
    // Names with a path separator, a parent reference, a bare "..png", a wrong extension or no
    // text at all are refused as names; bytes that do not decode as PNG are refused as an image.
    for (const Case& c :
         {Case{"../Tinterra-cat-02.png", png, "invalid_name"}, Case{"a/b.png", png, "invalid_name"},
          Case{"..png", png, "invalid_name"}, Case{"Tinterra-cat-02.exe", png, "invalid_name"},
          Case{"", png, "invalid_name"}, Case{"Tinterra-cat-02.png", "not a png", "invalid_image"}}) {
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_EQ(failureOf("saveImage", saveArguments(c.fileName, c.bytes)), c.code);
    }
    // Also checks that the "../" name did not reach the Pictures folder above.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/Pictures/Tinterra-cat-02.png"));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(ImageActions, PrintRefusesSheetsThatAreNoImagesBeforeAnyDialogOpens) {
    const QByteArray png = pngOf(sampleImage());
    struct Case {
        const char* name;
        QVariant sheets;
        QString code;
    };
    // A sheet that is not a PNG fails with "invalid_image" even when it comes first. A list
    // element that is not bytes, or an empty list, fails with "invalid_arguments". Because
    // failureOf reports "(hung)" for a call that never finishes, each case must be answered
    // without any dialog.
    for (const Case& c :
         {Case{"a sheet that is no PNG", QVariantList{png, QByteArray("not a png")}, "invalid_image"},
          Case{"a first sheet that is no PNG", QVariantList{QByteArray("x"), png}, "invalid_image"},
          Case{"a sheet that is no bytes", QVariantList{png, 7}, "invalid_arguments"},
          Case{"no sheets at all", QVariantList{}, "invalid_arguments"}}) {
        SCOPED_TRACE(c.name);
        // The other arguments are valid, so only "sheets" decides the outcome.
        QVariantMap arguments{{"bytes", png}, {"title", "Cat"}, {"filename", "Tinterra-cat-02-empty.png"}};
        arguments.insert("sheets", c.sheets);
        EXPECT_EQ(failureOf("printImage", arguments), c.code);
    }
}

using Clipboard = ImageActions;

TEST_F(Clipboard, ShareLeavesTheImageOnTheClipboardAsImageAndAsPng) {
    const QImage image = sampleImage();
    const QByteArray png = pngOf(image);
    EXPECT_EQ(call("shareImage", saveArguments("Tinterra-cat-02.png", png)), QVariant("clipboard"));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    // Both sides are converted to ARGB32 because the clipboard may hand back the image in another
    // format.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32),
              image.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(data->data("image/png"), png);
    EXPECT_EQ(failureOf("shareImage", saveArguments("Tinterra-cat-02.png", "not a png")), "invalid_image");
}

TEST(PagePlacement, FitsKeepingTheAspectRatioAndCentres) {
    struct Case {
        QSizeF page;
        QRectF area;
        QRectF placed;
    };
    // Worked cases: a 300 × 400 page in 600 × 600 scales by min(2, 1.5) = 1.5 to 450 × 600,
    // centred at x = (600 − 450) / 2 = 75. A 400 × 100 page in a 200 × 200 area at (10, 20) scales
    // by 0.5 to 200 × 50 at y = 20 + 75 = 95. A page of zero width gives an empty rectangle.
    for (const Case& c :
         {Case{{300, 400}, {0, 0, 600, 600}, {75, 0, 450, 600}},
          Case{{400, 100}, {10, 20, 200, 200}, {10, 95, 200, 50}},
          Case{{3120, 3740}, {0, 0, 3120, 3740}, {0, 0, 3120, 3740}}, Case{{0, 10}, {0, 0, 100, 100}, {}}}) {
        EXPECT_EQ(native::pagePlacement(c.page, c.area), c.placed);
    }
}

// Points `printer` at the PDF file `pdf` on A4 paper.
void printToA4Pdf(QPrinter& printer, const QString& pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// The bounding box of the pixels darker than near-white.
QRect inkBox(const QImage& image) {
    // Starts inverted, so the first ink pixel sets all four sides; with no ink `right` stays −1
    // and a null QRect is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels with a grey level of 200 or more count as paper.
            if (qGray(image.pixel(x, y)) >= 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // QRect(QPoint, QPoint) includes both corners, so the box covers the last ink row and column.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(PrintToPdf, EverySheetComesOutOnAPageOfItsOwnInOrder) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm is missing";
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/sheets.pdf";
    // HighResolution sets the printer to its high device resolution, so the placement below is
    // computed in many device pixels per inch.
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, pdf);
    // Each sheet grey in its own shade, so the order shows on paper.
    QList<QByteArray> sheets;
    const int shades[] = {40, 110, 180};
    for (const int shade : shades) {
        QImage sheet(300, 420, QImage::Format_RGB32);
        sheet.fill(QColor(shade, shade, shade));
        sheets.append(pngOf(sheet));
    }
    ASSERT_TRUE(native::printSheets(printer, sheets));

    QProcess raster;
    // pdftoppm renders each PDF page to its own PNG at 10 dpi, named after the "sheet" prefix;
    // sorting by name puts them in page order.
    raster.start("pdftoppm", {"-r", "10", "-png", pdf, dir.path() + "/sheet"});
    ASSERT_TRUE(raster.waitForFinished(30000));
    const QStringList pages = QDir(dir.path()).entryList({"sheet*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage page(dir.path() + "/" + pages[i]);
        // The centre pixel of each page must lie within 3 grey levels of its sheet's shade.
        EXPECT_NEAR(qGray(page.pixel(page.width() / 2, page.height() / 2)), shades[i], 3) << "page " << i + 1;
    }

    // A second printer writes to another file, so the failing calls cannot touch the PDF already
    // checked.
    QPrinter second(QPrinter::HighResolution);
    printToA4Pdf(second, dir.path() + "/broken.pdf");
    // One bad sheet among good ones, or no sheets at all, makes printSheets return false.
    EXPECT_FALSE(native::printSheets(second, {sheets[0], QByteArray("not a png")}));
    EXPECT_FALSE(native::printSheets(second, {}));
}

TEST(PrintToPdf, TheNumberedPageOfAShippedPictureComesOutWholeCentredAndLikeThePreview) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm is missing";
    // The app fonts are loaded only when Roboto is not already known, so that a repeated load is
    // avoided.
    if (!QFontDatabase::families().contains("Roboto")) loadAppFonts();
    QFile source(qEnvironmentVariable("TINTERRA_SOURCE_DIR") +
                 "/assets/mock-cdn/batches/2026-09-01-starter/cat-02/image.pix");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const pixfmt::PixPicture picture = pixfmt::parsePix(source.readAll().toStdString());
    const QImage preview = QImage::fromData(
        awaitValue(renderPrintablePicture(picture, PicturePrintMode::numbered, false)), "PNG");
    ASSERT_FALSE(preview.isNull());

    QTemporaryDir dir;
    const QString pdf = dir.path() + "/page.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, pdf);
    ASSERT_TRUE(native::printPage(printer, preview));

    constexpr int dpi = 60;
    QProcess raster;
    // -singlefile writes only the first page, named "page.png" without a page number.
    raster.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, dir.path() + "/page"});
    ASSERT_TRUE(raster.waitForFinished(30000));
    ASSERT_EQ(raster.exitCode(), 0) << raster.readAllStandardError().toStdString();
    const QImage printed = QImage(dir.path() + "/page.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());

    // Where the page should be on the sheet, in the raster's pixels.
    const double toRaster = double(dpi) / printer.resolution();
    const QRect paintArea = printer.pageLayout().paintRectPixels(printer.resolution());
    // The placement is computed in the paint area's own coordinates and then moved by the area's
    // top-left corner onto the sheet.
    const QRectF placed = native::pagePlacement(preview.size(), QRectF(QPointF(0, 0), paintArea.size()))
                              .translated(paintArea.topLeft());
    const QRectF expected(placed.x() * toRaster, placed.y() * toRaster, placed.width() * toRaster,
                          placed.height() * toRaster);
    EXPECT_NEAR(expected.width() / expected.height(), double(preview.width()) / preview.height(), 1e-3);
    // Centred on the sheet (the default margins are even) and nothing cut off.
    EXPECT_NEAR(expected.left(), printed.width() - expected.right(), 2.0);
    ASSERT_TRUE(QRectF(printed.rect()).contains(expected));

    // The ink on paper is the preview's ink, scaled into the placement.
    const QRect previewInk = inkBox(preview);
    const QRect printedInk = inkBox(printed);
    ASSERT_FALSE(printedInk.isNull());
    const double scale = expected.width() / preview.width();
    // The preview's ink box is scaled by the same factor as the whole page and offset by the
    // placement, so the printed ink must land there within 2 pixels on every side.
    const QRectF wanted(expected.left() + previewInk.left() * scale,
                        expected.top() + previewInk.top() * scale, previewInk.width() * scale,
                        previewInk.height() * scale);
    EXPECT_NEAR(printedInk.left(), wanted.left(), 2.0);
    EXPECT_NEAR(printedInk.top(), wanted.top(), 2.0);
    EXPECT_NEAR(printedInk.right(), wanted.right(), 2.0);
    EXPECT_NEAR(printedInk.bottom(), wanted.bottom(), 2.0);

    // And it looks alike: the preview shrunk to the placement against the sheet there.
    const QRect region = expected.toAlignedRect().intersected(printed.rect());
    const QImage sheet = printed.copy(region);
    // The aspect ratio is ignored so that the shrunk preview matches the rounded region pixel for
    // pixel.
    const QImage shrunk = preview.scaled(region.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    double difference = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            difference += std::abs(qGray(sheet.pixel(x, y)) - qGray(shrunk.pixel(x, y)));
    // The mean absolute grey difference per pixel must stay below 12 on a 0–255 scale.
    EXPECT_LT(difference / (sheet.width() * sheet.height()), 12.0);
}

}  // namespace
}  // namespace tinterra

#include "native/picture_printing.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "platform/completion.h"
#include "platform/method_channel.h"

namespace tinterra::native {
namespace {

[[noreturn]] void unavailable(const QString& message) {
    throw PlatformException(QStringLiteral("unavailable"), message);
}

// Opens the print dialog and waits for the player's answer. The answer is taken from the dialog's
// signal directly (never through a connection bound to the dialog, whose deletion on close would
// drop it), and a dialog that goes with its window answers "cancelled".
QCoro::Task<int> answerPrintDialog(QPrinter& printer) {
    Completion<int> answered;
    auto* dialog = new QPrintDialog(&printer, QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    QObject::connect(dialog, &QDialog::finished,
                     [answered](int result) mutable { answered.complete(result); });
    QObject::connect(dialog, &QObject::destroyed,
                     [answered]() mutable { answered.complete(int(QDialog::Rejected)); });
    dialog->open();
    const int result = co_await answered;
    co_return result;
}

// The size a PNG declares, read from its header; invalid when it is no PNG.
QSize pngSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "PNG");
    return reader.canRead() ? reader.size() : QSize();
}

// Prints `count` sheets, the image of each asked for only when its turn comes.
template <typename SheetAt>
bool printEach(QPrinter& printer, qsizetype count, SheetAt sheetAt) {
    if (count == 0) return false;
    QPainter painter;
    for (qsizetype i = 0; i < count; ++i) {
        const QImage sheet = sheetAt(i);
        if (sheet.isNull()) return false;
        if (i == 0 ? !painter.begin(&printer) : !printer.newPage()) return false;
        // The painter's origin is the printable area's corner.
        const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pagePlacement(sheet.size(), area), sheet);
    }
    return painter.end();
}

}  // namespace

QRectF pagePlacement(const QSizeF& page, const QRectF& area) {
    if (page.isEmpty() || area.isEmpty()) return {};
    const QSizeF fitted = page.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.left() + (area.width() - fitted.width()) / 2,
            area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

bool printPage(QPrinter& printer, const QImage& page) {
    return printEach(printer, 1, [&](qsizetype) { return page; });
}

bool printSheets(QPrinter& printer, const QList<QByteArray>& sheets) {
    return printEach(printer, sheets.size(), [&](qsizetype i) { return QImage::fromData(sheets[i], "PNG"); });
}

QCoro::Task<bool> printWithDialog(QList<QByteArray> sheets, QString title) {
    // Every sheet is checked before the dialog opens; each is decoded only when it is printed.
    QSize first;
    for (const QByteArray& sheet : sheets) {
        const QSize size = pngSize(sheet);
        if (!size.isValid())
            throw PlatformException(QStringLiteral("invalid_image"), QStringLiteral("Not a PNG image"));
        if (!first.isValid()) first = size;
    }
    if (!first.isValid())
        throw PlatformException(QStringLiteral("invalid_image"), QStringLiteral("Not a PNG image"));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        unavailable(QStringLiteral("No print dialog"));
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setPageOrientation(first.width() > first.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);

    auto answering = answerPrintDialog(*printer);
    const int result = co_await std::move(answering);
    if (result != QDialog::Accepted) co_return false;  // cancelling is the player's choice, not a failure
    if (!printer->isValid()) unavailable(QStringLiteral("No printer"));
    if (!printSheets(*printer, sheets)) unavailable(QStringLiteral("The printer could not print"));
    co_return true;
}

}  // namespace tinterra::native

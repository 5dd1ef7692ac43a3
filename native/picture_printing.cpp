#include "native/picture_printing.h"

#include <QApplication>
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

}  // namespace

QRectF pagePlacement(const QSizeF& page, const QRectF& area) {
    if (page.isEmpty() || area.isEmpty()) return {};
    const QSizeF fitted = page.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.left() + (area.width() - fitted.width()) / 2,
            area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

bool printPage(QPrinter& printer, const QImage& page) {
    if (page.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner.
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pagePlacement(page.size(), area), page);
    return painter.end();
}

QCoro::Task<bool> printWithDialog(QImage page, QString title) {
    if (page.isNull())
        throw PlatformException(QStringLiteral("invalid_image"), QStringLiteral("Not a PNG image"));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        unavailable(QStringLiteral("No print dialog"));
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setPageOrientation(page.width() > page.height() ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);

    auto answering = answerPrintDialog(*printer);
    const int result = co_await std::move(answering);
    if (result != QDialog::Accepted) co_return false;  // cancelling is the player's choice, not a failure
    if (!printer->isValid()) unavailable(QStringLiteral("No printer"));
    if (!printPage(*printer, page)) unavailable(QStringLiteral("The printer could not print"));
    co_return true;
}

}  // namespace tinterra::native

#pragma once

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>

class QPrinter;

namespace tinterra::native {

// Where `page` goes on a printable area of `area`: as large as fits, its aspect ratio kept,
// centred.
QRectF pagePlacement(const QSizeF& page, const QRectF& area);

// Prints `page` as one sheet on `printer`, scaled to fit its printable area. False when the
// printer cannot be drawn on. This is what the print dialog's choice drives, whatever printer
// (or PDF file) it names.
bool printPage(QPrinter& printer, const QImage& page);

// Opens the system print dialog over the active window with `title` as the document name and
// prints `page` once the player confirms. True when printed, false when the dialog was
// cancelled; throws PlatformException when there is no way to print.
QCoro::Task<bool> printWithDialog(QImage page, QString title);

}  // namespace tinterra::native

#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QList>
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

// Prints the PNG `sheets` in order, each on a sheet of its own scaled to fit, decoding one at a
// time. False when a sheet is no image or the printer cannot be drawn on.
bool printSheets(QPrinter& printer, const QList<QByteArray>& sheets);

// Opens the system print dialog over the active window with `title` as the document name and
// prints the PNG `sheets` once the player confirms, in the orientation of the first. True when
// printed, false when the dialog was cancelled; throws PlatformException when there is no way to
// print or a sheet is no image.
QCoro::Task<bool> printWithDialog(QList<QByteArray> sheets, QString title);

}  // namespace tinterra::native

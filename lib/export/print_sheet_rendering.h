#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>

#include "app/picture_print_mode.h"
#include "catalogue/catalogue_source.h"

namespace tinterra {

// The first sheet of a print as a PNG: the printable page, with the parts that follow on other
// sheets marked on its picture when it does not fit on one.
QCoro::Task<QByteArray> renderFirstSheet(PicturePtr picture, PicturePrintMode mode, bool finished);

// The sheets after the first, one PNG each, in order; none when the page fits on one sheet. Each
// is drawn in its turn on the calling thread and encoded on a worker, so only one sheet's pixels
// are held at a time.
QCoro::Task<QList<QByteArray>> renderPartSheets(PicturePtr picture, PicturePrintMode mode);

}  // namespace tinterra

#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>

#include "app/picture_print_mode.h"
#include "pixfmt/picture.h"

namespace tinterra {

// Both renderers draw on the calling (UI) thread before they return and only encode the PNG on a
// worker thread, so the picture need only live for the call.

// The finished artwork of frame `frame`: every cell a solid square of its colour on a transparent
// background, about 1024 pixels on the longer side. Fails with ArgumentError "Invalid picture or
// frame", FormatError "Invalid picture cells" or StateError "The picture could not be rendered.".
QCoro::Task<QByteArray> renderPicturePng(const pixfmt::PixPicture& picture, int frame = 0);

// A printable page on white: the first frame as a colouring page or as the finished artwork,
// with a colour guide below. Besides the errors above, the coloured page of a picture that is not
// `finished` fails with StateError "Finish the picture before printing the coloured artwork.".
QCoro::Task<QByteArray> renderPrintablePicture(const pixfmt::PixPicture& picture, PicturePrintMode mode,
                                               bool finished);

// The drawing steps of the two renderers, without the encoding. They throw the errors above
// directly and need the UI thread (for fonts).
QImage drawPicture(const pixfmt::PixPicture& picture, int frame = 0);
QImage drawPrintablePage(const pixfmt::PixPicture& picture, PicturePrintMode mode, bool finished);

}  // namespace tinterra

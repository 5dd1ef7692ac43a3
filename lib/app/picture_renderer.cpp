/*
 * Draws pictures and printable pages to images and, for PNG output, encodes them off the caller's
 * thread. drawPicture and drawPrintablePage validate the picture first and draw synchronously. The
 * render functions wrap them in drawThenEncode, so a validation or drawing error arrives through
 * the returned task instead of being thrown at the call.
 */
#include "app/picture_renderer.h"

#include <QPainter>
#include <algorithm>
#include <exception>

#include "app/artwork.h"
#include "app/colour_guide.h"
#include "app/colouring_contours.h"
#include "app/picture_check.h"
#include "app/png_encoding.h"
#include "app/print_glyphs.h"
#include "app/printable_layout.h"
#include "platform/errors.h"

namespace tinterra {
namespace {

constexpr int kArtworkSide = 1024;

QCoro::Task<QByteArray> failed(std::exception_ptr error) {
    std::rethrow_exception(error);
    // The co_return makes this a coroutine, so the rethrown exception is stored in the task and
    // surfaces when the task is awaited.
    co_return QByteArray();
}

// Draws now, on the caller's thread, and hands the encoding over; a drawing failure becomes the
// failure of the returned task, as for an encoding failure.
template <typename Draw>
QCoro::Task<QByteArray> drawThenEncode(Draw draw) {
    QImage image;
    try {
        image = draw();
    } catch (...) {
        return failed(std::current_exception());
    }
    return encodePngInBackground(std::move(image));
}

}  // namespace

QImage drawPicture(const pixfmt::PixPicture& picture, int frame) {
    checkPicture(picture, frame);
    // This is the largest whole scale that keeps the longer side within 1024 pixels. A 300 × 200
    // picture gets 1024 / 300 = 3, which gives 900 × 600 pixels.
    const int scale = std::max(1, kArtworkSide / std::max(picture.width(), picture.height()));
    return artworkImage(picture, frame, scale);
}

QImage drawPrintablePage(const pixfmt::PixPicture& picture, PicturePrintMode mode, bool finished) {
    checkPicture(picture, 0);
    if (mode == PicturePrintMode::colour && !finished) {
        throw StateError("Finish the picture before printing the coloured artwork.");
    }
    const PrintableLayout layout(picture, mode);
    QImage page(layout.width, layout.height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);

    // The picture goes at the layout's artwork offset, one margin from the top. The transform is
    // reset before the guide, whose positions are measured from the margin corner.
    painter.translate(layout.artworkLeft, PrintableLayout::margin);
    const pixfmt::PixFrame& first = picture.frames.front();
    if (mode == PicturePrintMode::colour) {
        drawArtwork(painter, picture, 0, layout.cellPixels);
    } else {
        drawColouringContours(painter, first, layout.cellPixels);
        if (mode == PicturePrintMode::numbered) drawCellNumbers(painter, first, layout.cellPixels);
    }

    painter.resetTransform();
    painter.translate(PrintableLayout::margin, PrintableLayout::margin);
    drawColourGuide(painter, picture, mode, layout);
    // The painter is ended before the page is returned, so all drawing on the image is finished.
    painter.end();
    return page;
}

QCoro::Task<QByteArray> renderPicturePng(const pixfmt::PixPicture& picture, int frame) {
    // draw runs before drawThenEncode returns, so the reference captures need the arguments to
    // live only through this call.
    return drawThenEncode([&] { return drawPicture(picture, frame); });
}

QCoro::Task<QByteArray> renderPrintablePicture(const pixfmt::PixPicture& picture, PicturePrintMode mode,
                                               bool finished) {
    return drawThenEncode([&] { return drawPrintablePage(picture, mode, finished); });
}

}  // namespace tinterra

/*
 * Renders print sheets as PNG data, using planPrintSheets to split the picture into parts. The
 * first sheet draws the printable page and marks the parts on it; each later sheet is drawn for
 * one part. Every drawn image goes to encodePngInBackground, and its encoding is awaited before
 * the next sheet is drawn.
 */
#include "export/print_sheet_rendering.h"

#include "app/picture_renderer.h"
#include "app/png_encoding.h"
#include "app/print_sheet_drawing.h"
#include "app/print_sheets.h"

namespace tinterra {

QCoro::Task<QByteArray> renderFirstSheet(PicturePtr picture, PicturePrintMode mode, bool finished) {
    QImage page = drawPrintablePage(*picture, mode, finished);
    drawPartMap(page, PrintableLayout(*picture, mode), planPrintSheets(*picture, mode));
    auto encoding = encodePngInBackground(std::move(page));
    QByteArray png = co_await std::move(encoding);
    co_return png;
}

QCoro::Task<QList<QByteArray>> renderPartSheets(PicturePtr picture, PicturePrintMode mode) {
    const PrintSheets sheets = planPrintSheets(*picture, mode);
    QList<QByteArray> pngs;
    for (int part = 0; part < static_cast<int>(sheets.parts.size()); ++part) {
        auto encoding = encodePngInBackground(drawPartSheet(*picture, mode, sheets, part));
        pngs.append(co_await std::move(encoding));
    }
    co_return pngs;
}

}  // namespace tinterra

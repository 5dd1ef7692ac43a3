/*
 * Draws each score label once into a transparent premultiplied image sized in device pixels, and
 * keeps it in a hash keyed by text, colour and pixel ratio, so later requests return the stored
 * image.
 */
#include "canvas/score_label_images.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tinterra {

const QImage& ScoreLabelImages::image(const QString& text, const QColor& colour, qreal pixelRatio) {
    // The key uses the colour as #RRGGBB, and the pen below is built without alpha, so two colours
    // that differ only in alpha share one image.
    const QString key = text + QLatin1Char('|') + colour.name(QColor::HexRgb) + QLatin1Char('|') +
                        QString::number(pixelRatio);
    const auto found = images.constFind(key);
    if (found != images.constEnd()) return *found;
    const QFontMetricsF metrics(labelFont);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    // Sizes round up to whole pixels: a label 30.2 wide at ratio 2 becomes 61 pixels wide.
    QImage label(QSize(static_cast<int>(std::ceil(size.width() * pixelRatio)),
                       static_cast<int>(std::ceil(size.height() * pixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    label.setDevicePixelRatio(pixelRatio);
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(labelFont);
    painter.setPen(QColor(colour.red(), colour.green(), colour.blue()));
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.end();
    return *images.insert(key, std::move(label));
}

}  // namespace tinterra

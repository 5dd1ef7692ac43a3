/*
 * Shows the converted picture in a padded, rounded card, at a whole number of screen pixels per
 * cell, or a wrapped waiting line when no image is set. setPicture and setWaitingText only store
 * their value and repaint. pictureRect does the fitting, and paintEvent draws into the rectangle
 * it returns.
 */
#include "create/picture_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/build_theme.h"

namespace tinterra {

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PicturePreview::setPicture(const QImage& picture) {
    cells = picture;
    update();
}

void PicturePreview::setWaitingText(const QString& text) {
    waiting = text;
    update();
}

int PicturePreview::heightForWidth(int width) const {
    // The preview asks for a square box, but never one shorter than the minimum side: a width of
    // 180 gives 220.
    return std::max(style.previewMinSide, width);
}

QSize PicturePreview::sizeHint() const {
    return {480, 480};
}

QSize PicturePreview::minimumSizeHint() const {
    return {style.previewMinSide, style.previewMinSide};
}

QRect PicturePreview::pictureRect() const {
    if (cells.isNull()) return {};
    const QRect room = rect().adjusted(style.previewPadding, style.previewPadding, -style.previewPadding,
                                       -style.previewPadding);
    // Whole pixels per cell keep every cell the same size.
    const int cell = std::max(1, std::min(room.width() / cells.width(), room.height() / cells.height()));
    const QSize size(cells.width() * cell, cells.height() * cell);
    // The picture is centred on the padded room, not on the whole widget.
    return QRect(room.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), style.previewRadius, style.previewRadius);
    painter.fillPath(card, style.previewFill);
    if (cells.isNull()) {
        painter.setFont(fontFor(style.previewWaiting));
        painter.setPen(style.previewWaiting.colour);
        painter.drawText(rect().adjusted(style.previewPadding, 0, -style.previewPadding, 0),
                         Qt::AlignCenter | Qt::TextWordWrap, waiting);
        return;
    }
    const QRect target = pictureRect();
    // Empty cells stay empty, as on the painting: the card shows through.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, cells);
}

}  // namespace tinterra

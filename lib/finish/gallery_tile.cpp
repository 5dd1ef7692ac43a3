/*
 * Draws one gallery card as a clickable button: a thumbnail child in a square at the top, then a
 * painted title and best time below, with a StarsRow child beside the time. The title is read from
 * the localizations at construction, and setRecord refreshes the stars and the time text.
 * resizeEvent places the children from imageRect and textTop, and paintEvent draws the card and
 * the texts into the same bands.
 */
#include "finish/gallery_tile.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/stars_row.h"
#include "finish/finish_card.h"
#include "platform/state_container.h"

namespace tinterra {

using namespace theme::finish;

namespace {
// Rounds the font's line height up, so the title box is at least one full line tall.
int lineHeight(const theme::TextStyle& style) {
    return static_cast<int>(std::ceil(QFontMetricsF(fontFor(style)).height()));
}
}  // namespace

GalleryTile::GalleryTile(StateContainer& state, FrameSource& frames, const GalleryPicture& entry,
                         QWidget* parent)
    : QAbstractButton(parent), container(state), picture(entry.first) {
    setCursor(Qt::PointingHandCursor);
    image = new CatalogueThumbnail(container, frames, picture, true, ThumbnailFit::contain, this);
    // The children ignore the mouse, so presses reach the button itself and the card shows its
    // pressed border.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    starRow = new StarsRow(container, 0, galleryTileStars, this);
    starRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    title = container.read(localizationsProvider).picture(picture.id, QString::fromStdString(picture.title));
    setAccessibleName(title);
    setRecord(entry.second);
}

void GalleryTile::setRecord(const PictureProgress& record) {
    starRow->setCount(static_cast<int>(record.bestStars));
    time = container.read(localizationsProvider).duration(record.bestTimeMs.value_or(0));
    update();
}

// The card's inner square above the texts.
QRect GalleryTile::imageRect() const {
    const int inset = galleryTileInset;
    // Takes the largest square that fits both the width and the space above the text, never
    // negative; for instance width 160, inset 8 and textTop 148 give min(144, 132) = 132, centred
    // at x 14.
    const int side = std::max(0, std::min(width() - 2 * inset, textTop() - 2 * inset));
    return {(width() - side) / 2, inset, side, side};
}

int GalleryTile::textTop() const {
    return height() - galleryTileInset - lineHeight(galleryTileTitle) - 4 - galleryTileStars - 4;
}

void GalleryTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    image->setGeometry(imageRect());
    const int starsTop = height() - galleryTileInset - galleryTileStars;
    starRow->resize(starRow->sizeHint());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The star row sits at the leading bottom corner, mirrored in right-to-left layouts.
    starRow->move(rtl ? width() - galleryTileInset - starRow->width() : galleryTileInset, starsTop);
}

void GalleryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFinishCard(painter, rect(), isDown() ? theme::colours::pressedInk : cardBorder, cardRadius);

    const QRect inner = rect().adjusted(galleryTileInset, 0, -galleryTileInset, 0);
    const int titleTop = textTop() + 4;
    painter.setFont(fontFor(galleryTileTitle));
    painter.setPen(galleryTileTitle.colour);
    const QRect titleBox(inner.left(), titleTop, inner.width(), lineHeight(galleryTileTitle));
    painter.drawText(titleBox, Qt::AlignLeading | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, inner.width()));
    painter.setFont(fontFor(galleryTileTime));
    painter.setPen(galleryTileTime.colour);
    const QRect timeBox(inner.left(), height() - galleryTileInset - galleryTileStars, inner.width(),
                        galleryTileStars);
    // The time shares the star row's band but aligns to the trailing edge, so the two sit on
    // opposite sides.
    painter.drawText(timeBox, Qt::AlignTrailing | Qt::AlignVCenter, time);
}

}  // namespace tinterra

/*
 * Draws one titled row of picture tiles in a horizontal scroll strip, with the number of pictures
 * painted after the title. An empty row takes no height and builds nothing. Tiles can be made in
 * stages: the constructor makes the first firstTiles (all of them when no count is given),
 * addTiles extends them to a given count, and addRemainingTiles finishes the row.
 */
#include "screens/picture_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "controls/picture_tile.h"
#include "platform/state_container.h"
#include "screens/scroll_view.h"

namespace tinterra {

using namespace theme::library;

namespace {
int titleLineHeight() {
    return QFontMetrics(fontFor(theme::text::titleLarge)).height();
}
}  // namespace

PictureRow::PictureRow(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                       const QString& title, const std::vector<PictureMeta>& rowPictures,
                       std::optional<std::size_t> firstTiles, QWidget* parent)
    : QWidget(parent),
      container(state),
      router(appRouter),
      frames(frameSource),
      pictures(rowPictures),
      heading(title) {
    setAccessibleName(title);
    if (pictures.empty()) {
        // With no pictures the row keeps zero height, has no strip or tile line, and paints
        // nothing.
        setFixedHeight(0);
        return;
    }
    // The count is formatted once, in the language current at construction.
    count = container.read(localizationsProvider).number(static_cast<double>(pictures.size()));
    auto* column = new QVBoxLayout(this);
    // The top margin leaves room for the title line that paintEvent draws; the fixed height below
    // is the same sum plus the strip.
    column->setContentsMargins(0, rowAbove + titleLineHeight() + rowListGap, 0, 0);
    column->setSpacing(0);
    strip = new ScrollView(Qt::Horizontal, frames, this);
    strip->setFixedHeight(rowHeight);
    auto* list = new QWidget;
    tileLine = new QHBoxLayout(list);
    tileLine->setContentsMargins(rowSide, 0, rowSide, 0);
    tileLine->setSpacing(rowTileGap);
    addTiles(firstTiles.value_or(pictures.size()));
    tileLine->addStretch(1);  // a row shorter than the window keeps its tiles together at its start
    strip->setContent(list);
    column->addWidget(strip);
    setFixedHeight(rowAbove + titleLineHeight() + rowListGap + rowHeight);
}

void PictureRow::addTiles(std::size_t upTo) {
    QWidget* list = tileLine->parentWidget();
    // Starts after the tiles already made and stops at the picture count, so calls can repeat.
    // With 20 pictures, addTiles(3) makes tiles 0 to 2, and addRemainingTiles then makes 3 to 19.
    for (std::size_t i = cards.size(); i < std::min(upTo, pictures.size()); ++i) {
        auto* tile = new PictureTile(container, router, frames, pictures[i], rowTileSize, list);
        // Inserting at index i keeps the tiles ahead of the trailing stretch.
        tileLine->insertWidget(static_cast<int>(i), tile, 0, Qt::AlignTop);
        cards.push_back(tile);
    }
}

void PictureRow::addRemainingTiles() {
    if (tileLine) addTiles(pictures.size());
}

void PictureRow::paintEvent(QPaintEvent*) {
    // While there are no tiles, neither the title nor the count is painted.
    if (cards.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont titleFont = fontFor(theme::text::titleLarge);
    const QFont countFont = fontFor(rowCount);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect line(rowSide, rowAbove, width() - 2 * rowSide, titleLineHeight());
    // The title box is the title's width, capped at the line, so the count follows a short title
    // closely; a long title is elided to fit the line.
    const int titleWidth = std::min(QFontMetrics(titleFont).horizontalAdvance(heading), line.width());
    const QRect titleBox = rtl ? QRect(line.right() - titleWidth + 1, line.top(), titleWidth, line.height())
                               : QRect(line.left(), line.top(), titleWidth, line.height());
    painter.setFont(titleFont);
    painter.setPen(theme::text::titleLarge.colour);
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                     QFontMetrics(titleFont).elidedText(heading, Qt::ElideRight, line.width()));
    // The count box takes what is left of the line beyond the gap: to the title's right in
    // left-to-right layout, and to its left in right-to-left layout.
    const QRect countBox =
        rtl ? QRect(line.left(), line.top(), titleBox.left() - rowCountGap - line.left(), line.height())
            : QRect(titleBox.right() + 1 + rowCountGap, line.top(),
                    line.right() - titleBox.right() - rowCountGap, line.height());
    painter.setFont(countFont);
    painter.setPen(rowCount.colour);
    // The boxes are placed for the direction already: the alignments are absolute, not mirrored again.
    painter.drawText(countBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                     count);
}

}  // namespace tinterra

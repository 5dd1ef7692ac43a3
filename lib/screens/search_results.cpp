/*
 * Lays out search hits as a grid of picture tiles. A width breakpoint picks the number of columns,
 * and the tile width follows from the available width. heightForWidth reports the grid's total
 * height, so the widget's height follows its width. layTiles creates the tiles on the first resize
 * and places them again on every later one. With no results the widget instead paints a centred
 * icon and the localised no-results message containing the query.
 */
#include "screens/search_results.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/text_layout.h"
#include "app/theme.h"
#include "controls/picture_tile.h"
#include "platform/state_container.h"

namespace tinterra {

using namespace theme::library;

SearchResults::SearchResults(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                             std::vector<PictureMeta> results, const QString& query, QWidget* parent)
    : QWidget(parent),
      container(state),
      router(appRouter),
      frames(frameSource),
      pictures(std::move(results)) {
    if (pictures.empty())
        empty = container.read(localizationsProvider).text("common.no_results", {{"query", query}});
    // Its height follows the width it is given.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SearchResults::columnsFor(int screenWidth) {
    return screenWidth >= resultsWideFrom ? resultsWideColumns : resultsNarrowColumns;
}

int SearchResults::tileWidthFor(int screenWidth) {
    const int columns = columnsFor(screenWidth);
    // The width left after side margins and gaps is split evenly and floored at 1. For example,
    // width 400 with sides 16, a gap of 8 and 2 columns gives (400 - 32 - 8) / 2 = 180.
    return std::max(1, (screenWidth - 2 * resultsSide - resultsColumnGap * (columns - 1)) / columns);
}

int SearchResults::heightForWidth(int width) const {
    if (pictures.empty()) return noResultsHeight;
    const int columns = columnsFor(width);
    // The row count rounds up; for example, 5 pictures in 2 columns give 3 rows.
    const auto rows = static_cast<int>((pictures.size() + static_cast<std::size_t>(columns) - 1) /
                                       static_cast<std::size_t>(columns));
    return resultsTop + rows * PictureTile::heightFor(tileWidthFor(width)) + (rows - 1) * resultsRowGap +
           resultsBottom;
}

QSize SearchResults::sizeHint() const {
    // Before the first layout the width is 0, so the hint falls back to the theme's window width.
    const int width = this->width() > 0 ? this->width() : theme::metrics::windowWidth;
    return {width, heightForWidth(width)};
}

void SearchResults::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layTiles();
}

void SearchResults::layTiles() {
    if (pictures.empty()) return;
    const int columns = columnsFor(width());
    const int size = tileWidthFor(width());
    // Tiles are created only on the first layTiles call that has pictures, one per picture in
    // order.
    if (cards.empty()) {
        for (const PictureMeta& meta : pictures) {
            auto* tile = new PictureTile(container, router, frames, meta, size, this);
            tile->show();
            cards.push_back(tile);
        }
    }
    // A new width resizes the tiles; their thumbnails stay loaded.
    for (PictureTile* tile : cards) tile->setSize(size);
    tileWidth = size;
    columnCount = columns;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Tiles fill the grid row by row; for example, index 5 with 2 columns lands in column 1 of
        // row 2.
        const int column = static_cast<int>(i % static_cast<std::size_t>(columns));
        const int row = static_cast<int>(i / static_cast<std::size_t>(columns));
        const int x = resultsSide + column * (size + resultsColumnGap);
        const int y = resultsTop + row * (PictureTile::heightFor(size) + resultsRowGap);
        // Right-to-left mirrors x, so the first tile sits at the right edge.
        cards[i]->setGeometry(rtl ? width() - x - size : x, y, size, PictureTile::heightFor(size));
    }
}

void SearchResults::paintEvent(QPaintEvent*) {
    // Only the empty state is painted here, because the tiles draw themselves.
    if (!pictures.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont textFont = fontFor(noResultsText);
    const qreal textHeight = wrappedTextHeight(empty, textFont, width() - 2 * resultsSide, 3);
    // The icon, the gap and the wrapped text are centred together as one block.
    const qreal top = (height() - noResultsIcon - noResultsGap - textHeight) / 2;
    painter.setFont(iconFont(noResultsIcon));
    painter.setPen(theme::colours::dim);
    painter.drawText(QRectF(0, top, width(), noResultsIcon), Qt::AlignCenter, QString(QChar(searchOffGlyph)));
    painter.setPen(noResultsText.colour);
    drawWrappedText(
        painter,
        QRectF(resultsSide, top + noResultsIcon + noResultsGap, width() - 2 * resultsSide, textHeight), empty,
        textFont, 3, Qt::AlignHCenter, layoutDirection());
}

}  // namespace tinterra

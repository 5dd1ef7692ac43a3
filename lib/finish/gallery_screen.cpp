/*
 * Shows the Gallery tab: a heading, three totals cards, and either an empty prompt with a library
 * button or a grid of finished-picture tiles, all in a vertical scroll view. apply() reruns on
 * progress, catalogue and language changes. It refreshes the totals and rebuilds the tiles only
 * when the list of pictures changed; otherwise it updates just their records. A tap on a tile
 * opens a modal sheet. An event filter notices the content's first paint and posts a high-priority
 * user event, which runs the stored firstPaint callback once.
 */
#include "finish/gallery_screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "app/localizations_provider.h"
#include "app/native_window_insets.h"
#include "app/router.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "catalogue/catalogue_providers.h"
#include "controls/artwork_archive_notice.h"
#include "controls/big_button.h"
#include "controls/icon_glyph.h"
#include "finish/gallery_sheet.h"
#include "finish/gallery_tile.h"
#include "finish/stat_card.h"
#include "overlays/modal_sheet.h"
#include "platform/state_container.h"
#include "screens/scroll_view.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::finish;

namespace {

// Lays its tiles out in as many columns as fit, each tile 0.78 times as wide as it is high.
class TileGrid : public QWidget {
public:
    explicit TileGrid(QWidget* parent) : QWidget(parent) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // children() counts every child object, which here are the tiles apply() creates.
        const int count = static_cast<int>(children().size());
        if (count == 0) return 0;
        const int columns = galleryColumns(width, galleryTileMax, galleryGap);
        const int rows = (count + columns - 1) / columns;
        // E.g. 7 tiles in 3 columns take 3 rows: three tile heights and two gaps.
        return rows * tileHeight(width) + (rows - 1) * galleryGap;
    }
    // The hint is one column at the widest tile width.
    QSize sizeHint() const override { return {galleryTileMax, heightForWidth(galleryTileMax)}; }

    void place() {
        const int columns = galleryColumns(width(), galleryTileMax, galleryGap);
        const int tileWidth = this->tileWidth(width());
        const int high = tileHeight(width());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        int index = 0;
        for (QObject* child : children()) {
            auto* tile = qobject_cast<QWidget*>(child);
            if (!tile) continue;
            const int column = index % columns;
            const int row = index / columns;
            const int x = column * (tileWidth + galleryGap);
            // x is measured from the left and mirrored in right-to-left layouts, so the first tile
            // sits at the reading start.
            tile->setGeometry(rtl ? width() - x - tileWidth : x, row * (high + galleryGap), tileWidth, high);
            ++index;
        }
    }

protected:
    // Tiles are placed again on every resize because the column count and tile size follow the
    // width.
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static int tileWidth(int width) {
        const int columns = galleryColumns(width, galleryTileMax, galleryGap);
        // The width minus the gaps is split evenly; any remainder of the integer division is left
        // at the far end, and the width never falls below 1.
        return std::max(1, (width - (columns - 1) * galleryGap) / columns);
    }
    static int tileHeight(int width) {
        return static_cast<int>(std::lround(tileWidth(width) / galleryTileAspect));
    }
};

}  // namespace

GalleryScreen::GalleryScreen(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                             QWidget* parent)
    : QWidget(parent), container(state), router(appRouter), frames(frameSource) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::colours::background);
    setPalette(palette);

    scroller = new ScrollView(Qt::Vertical, frames, this);
    column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(dailySide, 0, dailySide, dailySide);
    layout->setSpacing(0);
    layout->addWidget(new ArtworkArchiveNotice(container, column));
    layout->addSpacing(NativeWindowInsets::topInset() + dailyTop);
    heading = new TextBlock(theme::text::headlineMedium, Qt::AlignLeading, 0, column);
    layout->addWidget(heading);
    layout->addSpacing(dailyGap);
    auto* totalsRow = new QWidget(column);
    auto* totalsLayout = new QHBoxLayout(totalsRow);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    totalsLayout->setSpacing(12);
    // The order here, finished, stars, best streak, is the order of the indices applyTotals uses.
    totals = {new StatCard(paletteIcon, theme::colours::teal, StatCardStyle::gallery(), totalsRow),
              new StatCard(starIcon, theme::colours::yellow, StatCardStyle::gallery(), totalsRow),
              new StatCard(flameIcon, theme::colours::orange, StatCardStyle::gallery(), totalsRow)};
    for (StatCard* total : totals) totalsLayout->addWidget(total, 1);
    layout->addWidget(totalsRow);
    layout->addSpacing(18);

    empty = new QWidget(column);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(10);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(new IconGlyph(brushIcon, emptyIcon, theme::colours::mutedText, empty), 0,
                           Qt::AlignHCenter);
    emptyTitle = new TextBlock(theme::text::titleLarge, Qt::AlignHCenter, 0, empty);
    emptyHint = new TextBlock(theme::text::bodySmall, Qt::AlignHCenter, 0, empty);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyHint);
    auto* button = new BigButton(
        QString(), [this] { router.go(routes::library); }, gridIcon, false, empty);
    button->setFixedWidth(emptyButtonWidth);
    openLibrary = button;
    emptyLayout->addSpacing(8);
    emptyLayout->addWidget(button, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    layout->addWidget(empty);

    grid = new TileGrid(column);
    layout->addWidget(grid);
    layout->addStretch(1);
    // The filter on the column is what detects the first paint.
    column->installEventFilter(this);
    scroller->setContent(column);

    const auto reapply = [this](const auto&) { apply(); };
    container.listen(progressProvider, this, reapply);
    container.listen(catalogueProvider, this, reapply);
    container.listen(localizationsProvider, this, [this](const auto&) {
        // Emptying the list makes apply() take the rebuild branch.
        qDeleteAll(gridTiles);  // titles in the new language
        gridTiles.clear();
        apply();
    });
    apply();
}

int GalleryScreen::columns() const {
    return galleryColumns(grid->width(), galleryTileMax, galleryGap);
}

void GalleryScreen::applyTotals() {
    const GameLocalizations messages = container.read(localizationsProvider);
    const GalleryTotals sums = galleryTotals(container.read(progressProvider)->state());
    heading->setText(messages.text("gallery_screen.gallery"));
    totals[0]->setTexts(messages.number(static_cast<double>(sums.finished)),
                        messages.text("gallery_screen.finished"));
    totals[1]->setTexts(messages.number(static_cast<double>(sums.stars)),
                        messages.text("gallery_screen.stars"));
    totals[2]->setTexts(messages.number(static_cast<double>(sums.bestStreak)),
                        messages.text("gallery_screen.best_streak"));
    emptyTitle->setText(messages.text("gallery_screen.nothing_finished_yet"));
    emptyHint->setText(messages.text("gallery_screen.finished_pictures_land_here_with_their_stars"));
    static_cast<BigButton*>(openLibrary)->setLabel(messages.text("gallery_screen.open_library"));
}

void GalleryScreen::apply() {
    applyTotals();
    const auto catalogue = container.read(catalogueProvider);
    // Without a loaded catalogue no tiles are made, but the totals still show.
    const Catalogue* known = catalogue.hasValue() ? catalogue.value().get() : nullptr;
    const std::vector<GalleryPicture> pictures =
        galleryPictures(container.read(progressProvider)->state(), known);
    // Tiles are kept only when the metadata matches tile for tile in order; then only the records
    // are updated.
    bool same = pictures.size() == gridTiles.size();
    for (std::size_t i = 0; same && i < pictures.size(); ++i)
        same = gridTiles[i]->meta() == pictures[i].first;
    if (same) {
        for (std::size_t i = 0; i < pictures.size(); ++i) gridTiles[i]->setRecord(pictures[i].second);
    } else {
        qDeleteAll(gridTiles);
        gridTiles.clear();
        for (const GalleryPicture& picture : pictures) {
            auto* tile = new GalleryTile(container, frames, picture, grid);
            // The metadata is copied because pictures goes away when apply() returns.
            const PictureMeta meta = picture.first;
            connect(tile, &QAbstractButton::clicked, this, [this, meta] { open(meta); });
            // A child added to a parent that is already shown must be shown explicitly.
            tile->show();
            gridTiles.push_back(tile);
        }
        // Tiles are placed at once because an unchanged grid size brings no resize event, and
        // updateGeometry tells the layout the height has changed.
        static_cast<TileGrid*>(grid)->place();
        grid->updateGeometry();
    }
    // Exactly one of the empty prompt and the grid is visible.
    empty->setVisible(pictures.empty());
    grid->setVisible(!pictures.empty());
}

void GalleryScreen::open(const PictureMeta& meta) {
    // The sheet is sized from the top-level window's height, falling back to this widget's height.
    const int screenHeight = window() ? window()->height() : height();
    auto* sheet = new GallerySheet(container, router, frames, meta, screenHeight);
    showModalSheet(this, frames, sheet, nullptr, sheetMaxWidth);
}

void GalleryScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The empty prompt takes at least emptyFraction of the screen height, e.g. 0.5 of 800 gives
    // 400.
    empty->setMinimumHeight(static_cast<int>(std::lround(height() * emptyFraction)));
    scroller->setGeometry(rect());
}

bool GalleryScreen::eventFilter(QObject* watched, QEvent* event) {
    // contentPainted makes only the very first paint post the event.
    if (watched == column && event->type() == QEvent::Paint && !contentPainted) {
        contentPainted = true;
        // Told once the frame is done, before the thumbnail loads that its paint queued.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }
    return QWidget::eventFilter(watched, event);
}

void GalleryScreen::customEvent(QEvent* event) {
    // Does nothing without a callback; the callback is moved out and cleared before it runs, so it
    // fires once even if it sets a new one.
    if (event->type() != QEvent::User || !firstPaint) return;
    auto callback = std::move(firstPaint);
    firstPaint = nullptr;
    callback();
}

}  // namespace tinterra

#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "finish/gallery_pictures.h"

namespace tinterra {

class FrameSource;
class GalleryTile;
class Router;
class ScrollView;
class StatCard;
class StateContainer;
class TextBlock;

// The Gallery tab: the totals (finished, stars, best streak) over every finished record, and a
// grid of the finished pictures the catalogue knows, or the empty state. A tile opens the
// picture's sheet.
class GalleryScreen : public QWidget {
    Q_OBJECT

public:
    GalleryScreen(StateContainer& container, Router& router, FrameSource& frames, QWidget* parent = nullptr);

    ScrollView* list() const { return scroller; }
    StatCard* finishedTotal() const { return totals[0]; }
    StatCard* starsTotal() const { return totals[1]; }
    StatCard* streakTotal() const { return totals[2]; }
    // Shown while nothing finished is in the grid.
    QWidget* emptyState() const { return empty; }
    QWidget* openLibraryButton() const { return openLibrary; }
    const std::vector<GalleryTile*>& tiles() const { return gridTiles; }
    int columns() const;

    // Opens the sheet of a finished picture.
    void open(const PictureMeta& meta);

    // Called once, right after the first frame that shows the grid or the empty state.
    void onFirstContentPaint(std::function<void()> callback) { firstPaint = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void applyTotals();
    void placeTiles();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    ScrollView* scroller = nullptr;
    QWidget* column = nullptr;
    TextBlock* heading = nullptr;
    std::array<StatCard*, 3> totals{};
    QWidget* empty = nullptr;
    TextBlock* emptyTitle = nullptr;
    TextBlock* emptyHint = nullptr;
    QWidget* openLibrary = nullptr;
    QWidget* grid = nullptr;
    std::vector<GalleryTile*> gridTiles;
    std::function<void()> firstPaint;
    bool contentPainted = false;
};

}  // namespace tinterra

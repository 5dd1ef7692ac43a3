#pragma once

#include <QWidget>
#include <vector>

#include "catalogue/picture_meta.h"

namespace tinterra {

class FrameSource;
class PictureTile;
class Router;
class StateContainer;

// The pictures that match a search, as a grid of tiles: four columns on a screen at least 600
// pixels wide, two below. With no match, a note that nothing carries the tag yet.
class SearchResults : public QWidget {
    Q_OBJECT

public:
    SearchResults(StateContainer& container, Router& router, FrameSource& frames,
                  std::vector<PictureMeta> results, const QString& query, QWidget* parent = nullptr);

    int columns() const { return columnCount; }
    int tileSize() const { return tileWidth; }
    const std::vector<PictureTile*>& tiles() const { return cards; }
    QString emptyText() const { return empty; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static int columnsFor(int screenWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static int tileWidthFor(int screenWidth);
    void layTiles();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    std::vector<PictureMeta> pictures;
    QString empty;
    int columnCount = 0;
    int tileWidth = 0;
    std::vector<PictureTile*> cards;
};

}  // namespace tinterra

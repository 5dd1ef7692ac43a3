#pragma once

#include <QHBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "catalogue/picture_meta.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class PictureTile;
class Router;
class ScrollView;
class StateContainer;

// One row of the Library: its title with the number of pictures, over a sideways list of
// picture tiles. Takes no space when it has no pictures.
class PictureRow : public QWidget {
    Q_OBJECT

public:
    // With `firstTiles`, only that many tiles are made now and the others by addTiles() or
    // addRemainingTiles(): a screen can show its first frame before making tiles no one sees yet.
    PictureRow(StateContainer& container, Router& router, FrameSource& frames, const QString& title,
               const std::vector<PictureMeta>& pictures, std::optional<std::size_t> firstTiles = std::nullopt,
               QWidget* parent = nullptr);

    // Makes the tiles up to the `upTo`th (or every one) that are not made yet.
    void addTiles(std::size_t upTo);
    void addRemainingTiles();

    const QString& title() const { return heading; }
    const std::vector<PictureTile*>& tiles() const { return cards; }
    ScrollView* list() const { return strip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StateContainer& container;
    Router& router;
    FrameSource& frames;
    std::vector<PictureMeta> pictures;
    QString heading;
    QString count;
    std::vector<PictureTile*> cards;
    QHBoxLayout* tileLine = nullptr;
    ScrollView* strip = nullptr;
};

}  // namespace tinterra

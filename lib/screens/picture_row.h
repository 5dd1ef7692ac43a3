#pragma once

#include <QWidget>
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
    PictureRow(StateContainer& container, Router& router, FrameSource& frames, const QString& title,
               const std::vector<PictureMeta>& pictures, QWidget* parent = nullptr);

    const QString& title() const { return heading; }
    const std::vector<PictureTile*>& tiles() const { return cards; }
    ScrollView* list() const { return strip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString heading;
    QString count;
    std::vector<PictureTile*> cards;
    ScrollView* strip = nullptr;
};

}  // namespace tinterra

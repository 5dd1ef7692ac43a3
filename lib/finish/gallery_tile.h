#pragma once

#include <QAbstractButton>

#include "finish/gallery_pictures.h"

namespace tinterra {

class CatalogueThumbnail;
class FrameSource;
class StarsRow;
class StateContainer;

// A finished picture in the gallery: the coloured thumbnail on a card, the title, and a line
// with the best stars and the best time. Its thumbnail loads once it is first painted, so a
// long gallery decodes only what has been scrolled to.
class GalleryTile : public QAbstractButton {
    Q_OBJECT

public:
    GalleryTile(StateContainer& container, FrameSource& frames, const GalleryPicture& picture,
                QWidget* parent = nullptr);

    void setRecord(const PictureProgress& record);
    const PictureMeta& meta() const { return picture; }
    const QString& titleText() const { return title; }
    const QString& timeText() const { return time; }
    CatalogueThumbnail* thumbnail() const { return image; }
    StarsRow* stars() const { return starRow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect imageRect() const;
    int textTop() const;

    StateContainer& container;
    PictureMeta picture;
    QString title;
    QString time;
    CatalogueThumbnail* image;
    StarsRow* starRow;
};

}  // namespace tinterra

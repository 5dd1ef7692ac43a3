#pragma once

#include <QAbstractButton>
#include <memory>

#include "app/text_layout.h"
#include "catalogue/picture_meta.h"

namespace tinterra {

class CatalogueThumbnail;
class FrameSource;
class Router;
class StarsRow;
class StateContainer;
struct PictureProgress;

// A picture of the Library, Daily and Gallery screens: a card with the thumbnail (in colour once
// finished), an "animated" badge, the best stars of a finished picture or the progress ring of
// one being painted, and under the card the title and the size with the difficulty. It follows
// only its own picture's record. A tap opens the picture for painting.
class PictureTile : public QAbstractButton {
    Q_OBJECT

public:
    PictureTile(StateContainer& container, Router& router, FrameSource& frames, PictureMeta meta, qreal size,
                QWidget* parent = nullptr);

    // The tile's height for a card of `size`: the card and the text under it.
    static int heightFor(qreal size);
    // Draws the card of tiles of this size ahead, on any thread, so that their first paint finds it.
    static void prepareCard(qreal side, qreal pixelRatio);
    // A new width keeps the tile, its thumbnail and its loaded image.
    void setSize(qreal size);
    const PictureMeta& meta() const { return picture; }

    // What the card shows of the record.
    struct Badges {
        bool finished = false;
        int bestStars = 0;
        bool inProgress = false;
        double fraction = 0;  // of the cells done, for the ring

        bool showsStars() const { return finished; }
        bool showsRing() const { return !finished && inProgress; }
        bool operator==(const Badges&) const = default;
    };
    const Badges& badges() const { return shown; }
    // The difficulty as the tile words it, and the line under the title.
    QString difficultyLabel() const;
    QString detailsText() const { return details; }
    QString titleText() const { return title; }
    CatalogueThumbnail* thumbnail() const { return image; }
    // Made when the tile first shows stars; null before.
    StarsRow* starsRow() const { return stars; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Overlay;
    class StarsBadge;

    static Badges badgesOf(const PictureProgress* record);
    void applyProgress(const PictureProgress* record);
    void applyStars();
    void applyTexts();
    void placeStarsBadge();
    void placeParts();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    PictureMeta picture;
    qreal side;  // of the card, and the tile's width
    Badges shown;
    bool progressKnown = false;
    bool keyboardFocus = false;  // the focus ring shows only for focus moved by keyboard
    QString title;
    QString details;
    QString animatedText;
    // The title and the details laid out for the width and direction they were drawn with.
    struct Texts {
        qreal width;
        Qt::LayoutDirection direction;
        WrappedText title;
        WrappedText details;
    };
    std::unique_ptr<Texts> texts;
    CatalogueThumbnail* image;
    StarsBadge* starsBadge;
    StarsRow* stars;
    Overlay* overlay;
};

}  // namespace tinterra

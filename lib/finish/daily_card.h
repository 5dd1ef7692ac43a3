#pragma once

#include <QAbstractButton>
#include <functional>

#include "catalogue/picture_meta.h"
#include "finish/daily_state.h"

namespace tinterra {

class BigButton;
class CatalogueThumbnail;
class FrameSource;
class Pill;
class StarsRow;
class StateContainer;
class TextBlock;

// Today's picture as one large card: its thumbnail (coloured once done today) with the bonus pill
// at the top end corner, the title, size, colours and par time, the stars when done today, and
// the button. A tap anywhere else on the card opens the picture as it is.
class DailyCard : public QAbstractButton {
    Q_OBJECT

public:
    DailyCard(StateContainer& container, FrameSource& frames, QWidget* parent = nullptr);

    // `onButton` runs for the button, `onCard` for a tap elsewhere on the card.
    void present(const PictureMeta& meta, const DailyState& state, int lastStars,
                 std::function<void()> onButton, std::function<void()> onCard);

    CatalogueThumbnail* thumbnail() const { return image; }
    Pill* bonusPill() const { return bonus; }
    TextBlock* title() const { return titleText; }
    TextBlock* details() const { return detailsText; }
    StarsRow* stars() const { return starRow; }
    // The button shown: a brush, or the replay icon once done today.
    BigButton* button() const { return action; }
    bool buttonShowsReplay() const { return action == againButton; }

    // The thumbnail's side: as wide as the card allows up to its most, and never above `limit`,
    // which a short window sets so that the button stays in view.
    void setThumbnailLimit(int limit);
    int thumbnailSide() const;
    int widestThumbnailSide() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBonus();
    void sizeThumbnail();

    StateContainer& container;
    QWidget* frame = nullptr;
    CatalogueThumbnail* image = nullptr;
    Pill* bonus = nullptr;
    TextBlock* titleText = nullptr;
    TextBlock* detailsText = nullptr;
    StarsRow* starRow = nullptr;
    BigButton* paintButton = nullptr;
    BigButton* againButton = nullptr;
    BigButton* action = nullptr;  // the one shown
    std::function<void()> openCard;
    int thumbnailLimit;
};

}  // namespace tinterra

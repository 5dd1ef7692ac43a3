/*
 * Builds and refreshes the card for today's picture. The constructor stacks a square thumbnail
 * frame, with the bonus pill floating over it, then the title, a details row with stars, and two
 * buttons of which only one is shown. present() fills every part from the picture metadata, the
 * daily state and localized messages. It picks the visible button, gives it the button callback,
 * and keeps the other callback for a click on the card itself. The frame's side comes from the
 * card width and a limit set from outside, and an event filter on the frame keeps the thumbnail
 * and pill placed whenever it resizes.
 */
#include "finish/daily_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "controls/big_button.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/pill.h"
#include "controls/stars_row.h"
#include "finish/finish_card.h"
#include "platform/state_container.h"

namespace tinterra {

using namespace theme::finish;

// thumbnailLimit starts at dailyThumbMax, so until setThumbnailLimit is called only the card's
// width bounds the thumbnail.
DailyCard::DailyCard(StateContainer& state, FrameSource& frames, QWidget* parent)
    : QAbstractButton(parent), container(state), thumbnailLimit(dailyThumbMax) {
    setCursor(Qt::PointingHandCursor);
    // openCard is read at click time, so each present() can swap it; before the first present() it
    // is empty and a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (openCard) openCard();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(dailyCardPadding, dailyCardPadding, dailyCardPadding, dailyCardPadding);
    layout->setSpacing(12);
    frame = new QWidget(this);
    // The frame has no layout of its own, so the thumbnail and pill inside it are placed by hand
    // in eventFilter when the frame resizes.
    frame->installEventFilter(this);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    // The thumbnail starts with an empty PictureMeta; present() gives it the real picture.
    image = new CatalogueThumbnail(container, frames, PictureMeta{}, false, ThumbnailFit::contain, frame);
    bonus = new Pill(frame);
    bonus->setColour(theme::finish::bonusPill);
    bonus->setTextColour(bonusPillText);
    bonus->setIcon(starIcon, 16, bonusPillText);
    titleText = new TextBlock(theme::text::titleLarge, Qt::AlignLeading, 2, this);
    layout->addWidget(titleText);
    auto* detailsRow = new QWidget(this);
    auto* detailsLayout = new QHBoxLayout(detailsRow);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsText = new TextBlock(theme::text::bodySmall, Qt::AlignLeading, 2, detailsRow);
    detailsLayout->addWidget(detailsText, 1);
    starRow = new StarsRow(container, 0, dailyStars, detailsRow);
    detailsLayout->addWidget(starRow);
    layout->addWidget(detailsRow);
    // The button's icon is fixed at creation: one button per icon, the one in use shown.
    paintButton = new BigButton(QString(), {}, brushIcon, false, this);
    againButton = new BigButton(QString(), {}, replayIcon, false, this);
    layout->addWidget(paintButton);
    layout->addWidget(againButton);
    // action points at the paint button from the start, so button() is never null before
    // present().
    action = paintButton;
    // Presses on these children fall through to the card, so a tap on the image or text clicks the
    // card; the two buttons are not in the list and keep their own taps.
    for (QWidget* child : std::initializer_list<QWidget*>{frame, image, titleText, detailsRow, detailsText})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DailyCard::present(const PictureMeta& meta, const DailyState& state, int lastStars,
                        std::function<void()> onButton, std::function<void()> onCard) {
    const GameLocalizations messages = container.read(localizationsProvider);
    // state.doneToday is passed on to the thumbnail along with the picture.
    image->setPicture(meta, state.doneToday);
    bonus->setLabel(messages.text("daily_screen.1_bonus"));
    const QString title = messages.picture(meta.id, QString::fromStdString(meta.title));
    titleText->setText(title);
    setAccessibleName(title);
    const QString colours =
        messages.text("common.colours", {{QStringLiteral("count"), qlonglong(meta.colours)}},
                      static_cast<double>(meta.colours));
    detailsText->setText(messages.text(
        "common.daily_details", {{QStringLiteral("size"), messages.size(int(meta.width), int(meta.height))},
                                 {QStringLiteral("colours"), colours},
                                 {QStringLiteral("time"), messages.duration(meta.par * 1000)}}));
    // The star count is set even while the row is hidden, so it is already right when the row
    // appears.
    starRow->setVisible(state.doneToday);
    starRow->setCount(lastStars);
    // Exactly one button is visible; resetsRun() is true only for paintAgain, so paintAgain always
    // lands on againButton.
    paintButton->setVisible(!state.resetsRun());
    againButton->setVisible(state.resetsRun());
    action = state.resetsRun() ? againButton : paintButton;
    switch (state.button) {
        case DailyButton::paintAgain:
            action->setLabel(messages.text("daily_screen.paint_it_again"));
            break;
        case DailyButton::continuePainting:
            action->setLabel(messages.text("daily_screen.continue_painting"));
            break;
        case DailyButton::paintToday:
            action->setLabel(messages.text("daily_screen.paint_today_s_picture"));
            break;
    }
    (action == paintButton ? againButton : paintButton)->setOnTap({});
    action->setOnTap(std::move(onButton));
    openCard = std::move(onCard);
    // Runs after the pill's label was set, because its size hint and so its corner position may
    // change with the new text.
    placeBonus();
}

void DailyCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // A new card width can change widestThumbnailSide(), so the frame is resized after the base
    // class handles the event.
    sizeThumbnail();
}

void DailyCard::setThumbnailLimit(int limit) {
    thumbnailLimit = limit;
    sizeThumbnail();
}

int DailyCard::thumbnailSide() const {
    return frame->width();
}

int DailyCard::widestThumbnailSide() const {
    // Card width minus the padding on both sides, capped at dailyThumbMax and never below 0; e.g.
    // width 360 with padding 16 gives 328 before the cap.
    return std::max(0, std::min(width() - 2 * dailyCardPadding, dailyThumbMax));
}

void DailyCard::sizeThumbnail() {
    const int side = std::min(widestThumbnailSide(), thumbnailLimit);
    // The size is set only when it differs, which avoids a needless relayout; a real change sends
    // the frame a Resize that eventFilter picks up.
    if (frame->width() != side) frame->setFixedSize(side, side);
}

bool DailyCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame && event->type() == QEvent::Resize) {
        // The thumbnail always fills the frame, and the pill is placed again because its x depends
        // on the frame's width.
        image->setGeometry(frame->rect());
        placeBonus();
    }
    // Frame events are not consumed; they pass on after the placement.
    return QAbstractButton::eventFilter(watched, event);
}

// Over the top corner at the end side: top right, or top left in right-to-left languages.
void DailyCard::placeBonus() {
    bonus->resize(bonus->sizeHint());
    const int inset = 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // E.g. a frame 300 wide with a pill 60 wide puts the pill at x = 232 in left-to-right layouts,
    // or at x = 8 in right-to-left ones; raise() keeps it above the thumbnail.
    bonus->move(rtl ? inset : frame->width() - bonus->width() - inset, inset);
    bonus->raise();
}

void DailyCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFinishCard(painter, rect(), cardBorder, cardRadius);
    // While the card is held down, a pressed tint is drawn over the same half-pixel-inset rounded
    // rect that drawFinishCard uses.
    if (isDown()) {
        painter.setBrush(theme::colours::pressedInk);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    }
}

}  // namespace tinterra

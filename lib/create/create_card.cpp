/*
 * A clickable card that pushes the create route on the router. Its three texts come from the
 * localizations provider and are reloaded on every language change, which also resets the
 * accessible name and the fixed height, since the height follows the font metrics of the title and
 * the detail. Painting draws, in order, a soft shadow, the gradient card, a darkening while
 * pressed, the icon box at the start, the "Create" chip at the far end, and the wrapped title and
 * detail in the space between them, all mirrored for right-to-left. Only the card rectangle takes
 * presses, not the margins around it.
 */
#include "create/create_card.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/router.h"
#include "app/text_layout.h"
#include "controls/soft_shadow.h"
#include "platform/state_container.h"

namespace tinterra {

CreateCard::CreateCard(StateContainer& state, Router& router, QWidget* parent)
    : QAbstractButton(parent), container(state) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this,
            [&router] { router.push(QString::fromLatin1(routes::create)); });
    container.listen(localizationsProvider, this, [this](const auto&) { relabel(); });
    // Labels are loaded once here too, so the card has texts and a height before any language
    // change.
    relabel();
}

void CreateCard::relabel() {
    const GameLocalizations messages = container.read(localizationsProvider);
    heading = messages.text("create_screen.turn_your_own_photo_into_a_picture_to_paint");
    // Some languages break this line for a centred page; on the card it flows.
    detail = messages.text("create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number")
                 .simplified();
    action = messages.text("create_screen.create");
    setAccessibleName(action + QStringLiteral(": ") + heading);
    // The height is fixed again here because the texts, and so the fonts used, can change with the
    // language.
    setFixedHeight(style.above + cardHeight());
    update();
}

int CreateCard::cardHeight() const {
    const int texts = QFontMetrics(fontFor(style.title)).height() + style.textGap +
                      2 * QFontMetrics(fontFor(style.detail)).height();
    // The text column is one title line, a gap and two detail lines; with a title of 22, gap 4,
    // detail lines of 18, an icon box of 56 and padding 16 the card is 2 × 16 + max(56, 62) = 94
    // high.
    return 2 * style.padding + std::max(style.iconBox, texts);
}

QSize CreateCard::sizeHint() const {
    return {2 * style.side + 320, style.above + cardHeight()};
}

QRect CreateCard::cardRect() const {
    // The card is inset by `side` on both sides and by `above` at the top; since the widget's
    // height is fixed at above plus the card, the card reaches the bottom edge.
    return {style.side, style.above, width() - 2 * style.side, cardHeight()};
}

bool CreateCard::hitButton(const QPoint& point) const {
    // Presses in the side and top margins fall outside this rectangle and do not click the card.
    return cardRect().contains(point);
}

void CreateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    const int margin = SoftShadow::margin(style.shadowBlur);
    // The shadow image is larger than the card by the margin on every side, so it is drawn that
    // far up and left, then moved down by the shadow offset.
    painter.drawImage(card.topLeft() + QPoint(-margin, -margin + style.shadowOffset),
                      SoftShadow::of(card.size(), style.radius, style.shadowBlur, style.shadow));
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, style.gradientStart);
    gradient.setColorAt(1, style.gradientEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(card, style.radius, style.radius);
    if (isDown()) {
        // The pressed ink is drawn over the gradient in the same rounded shape.
        painter.setBrush(theme::colours::pressedInk);
        painter.drawRoundedRect(card, style.radius, style.radius);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    // The +1 accounts for QRect::right() being left + width − 1: a card from x = 16, 300 wide, has
    // right() = 315, so with padding 16 and an icon box of 48 the box spans 252..299, ending 16
    // pixels in.
    const int boxX = rtl ? card.right() - style.padding - style.iconBox + 1 : card.left() + style.padding;
    const QRect box(boxX, card.center().y() - style.iconBox / 2, style.iconBox, style.iconBox);
    painter.setBrush(style.iconFill);
    painter.drawRoundedRect(box, style.iconRadius, style.iconRadius);
    painter.setFont(iconFont(style.icon));
    painter.setPen(style.iconColour);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(create_icons::addPhoto)));

    // The "Create" chip at the far end, the texts between.
    const QFont chipFont = fontFor(theme::controls::pillText);
    // The chip is as wide as the action text plus horizontal padding on both sides, and as tall as
    // one line plus vertical padding.
    const QSize chip(QFontMetrics(chipFont).horizontalAdvance(action) + 2 * theme::controls::pillPaddingX,
                     QFontMetrics(chipFont).height() + 2 * theme::controls::pillPaddingY);
    // The chip goes at the far end: the left edge in right-to-left layouts, the right edge
    // otherwise.
    const int chipX = rtl ? card.left() + style.padding : card.right() - style.padding - chip.width() + 1;
    const QRect chipBox(QPoint(chipX, card.center().y() - chip.height() / 2), chip);
    painter.setBrush(style.pillFill);
    painter.drawRoundedRect(chipBox, chip.height() / 2.0, chip.height() / 2.0);
    painter.setFont(chipFont);
    painter.setPen(style.pillText);
    painter.drawText(chipBox, Qt::AlignCenter, action);

    const int textLeft = rtl ? chipBox.right() + style.gap : box.right() + 1 + style.gap;
    // The texts get the space between the icon box and the chip, a gap from each.
    const int textRight = rtl ? box.left() - style.gap : chipBox.left() - style.gap;
    const QFont titleFont = fontFor(style.title);
    const QFont detailFont = fontFor(style.detail);
    const int titleHeight = QFontMetrics(titleFont).height();
    // The detail's height is measured at the real width, up to two lines, so the title and detail
    // can be centred as one block.
    const qreal detailHeight = wrappedTextHeight(detail, detailFont, textRight - textLeft, 2);
    // The block of title, gap and detail is centred on the card's middle line.
    const int top = card.center().y() - static_cast<int>(titleHeight + style.textGap + detailHeight) / 2;
    painter.setPen(style.title.colour);
    // The title is limited to one line; the detail below it to two.
    drawWrappedText(painter, QRectF(textLeft, top, textRight - textLeft, titleHeight), heading, titleFont, 1,
                    start, layoutDirection());
    painter.setPen(style.detail.colour);
    drawWrappedText(painter,
                    QRectF(textLeft, top + titleHeight + style.textGap, textRight - textLeft, detailHeight),
                    detail, detailFont, 2, start, layoutDirection());
}

}  // namespace tinterra

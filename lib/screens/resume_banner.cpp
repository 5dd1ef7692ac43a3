/*
 * Shows a clickable card that offers the progress store's resumable entry, but only while the
 * catalogue still holds that picture. refresh() runs on construction and on every change of
 * progress, catalogue or localizations. It either collapses the widget to a small gap or fills in
 * the title, detail, thumbnail and full height. paintEvent draws the shadow, gradient card,
 * thumbnail backdrop, play glyph and two text lines, and mirrors them for right-to-left. hitButton
 * limits clicks to the card, and a click pushes the paint route for the offered id.
 */
#include "screens/resume_banner.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/router.h"
#include "app/text_layout.h"
#include "app/theme.h"
#include "catalogue/catalogue_providers.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/soft_shadow.h"
#include "platform/state_container.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::library;

namespace {
// The card is as tall as the thumbnail box plus padding above and below it.
constexpr int cardHeight = resumePadding * 2 + resumeThumbBox;
}  // namespace

ResumeBanner::ResumeBanner(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                           QWidget* parent)
    : QAbstractButton(parent), container(state), router(appRouter), frames(frameSource) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // offered is read when the click happens, because a later refresh may have cleared it
        // since the card was shown.
        if (offered) router.push(routes::paintPath(QString::fromStdString(*offered)));
    });
    container.listen(progressProvider, this, [this](const auto&) { refresh(); });
    container.listen(catalogueProvider, this, [this](const auto&) { refresh(); });
    container.listen(localizationsProvider, this, [this](const auto&) { refresh(); });
    // The first refresh sets the height and texts before any provider has changed.
    refresh();
}

void ResumeBanner::refresh() {
    const auto entry = container.read(progressProvider)->state().resumableEntry();
    const auto catalogue = container.read(catalogueProvider);
    const PictureMeta* meta = nullptr;
    // meta stays null when there is no resumable entry, when the catalogue has no value yet, or
    // when the id is not in it, and every one of these cases collapses the banner.
    if (entry && catalogue.hasValue() && catalogue.value()) meta = catalogue.value()->find(entry->first);
    if (!meta) {
        offered.reset();
        // The thumbnail is deleted, not hidden, so resizeEvent's null check skips layout and a
        // later offer builds a fresh one.
        delete thumbnail;
        thumbnail = nullptr;
        setFixedHeight(noResumeGap);
        setAccessibleName({});
        update();
        return;
    }
    const GameLocalizations messages = container.read(localizationsProvider);
    const PictureProgress& record = entry->second;
    // Share done is cellsDone over cellCount. For example, 45 of 180 cells gives 0.25 for
    // messages.percent. A picture with no cells gives 0 instead of dividing by zero.
    const double fraction =
        record.cellCount > 0 ? static_cast<double>(record.cellsDone) / static_cast<double>(record.cellCount)
                             : 0;
    offered = meta->id;
    title = messages.text("library_screen.resume_your_painting");
    detail = messages.text("common.resume",
                           {{"title", messages.picture(meta->id, QString::fromStdString(meta->title))},
                            {"percent", messages.percent(fraction)}});
    setAccessibleName(title + QStringLiteral(" ") + detail);
    if (thumbnail)
        thumbnail->setPicture(*meta, false);
    else {
        thumbnail = new CatalogueThumbnail(container, frames, *meta, false, ThumbnailFit::contain, this);
        // Presses on the thumbnail fall through to the banner, so the whole card acts as the
        // button.
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        thumbnail->show();
    }
    setFixedHeight(resumeAbove + cardHeight + resumeBelow);
    // Called directly so a new thumbnail gets its geometry now; when the fixed height does not
    // change, Qt sends no resize event.
    resizeEvent(nullptr);
    update();
}

QSize ResumeBanner::sizeHint() const {
    // The height matches what refresh sets, so layouts see the gap or the full card before the
    // first show.
    return {resumeSide * 2 + 200, offered ? resumeAbove + cardHeight + resumeBelow : noResumeGap};
}

QRect ResumeBanner::cardRect() const {
    return {resumeSide, resumeAbove, width() - 2 * resumeSide, cardHeight};
}

bool ResumeBanner::hitButton(const QPoint& point) const {
    return offered && cardRect().contains(point);
}

void ResumeBanner::resizeEvent(QResizeEvent*) {
    if (!thumbnail) return;
    const QRect card = cardRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In right-to-left the box sits at the card's far end. The +1 is needed because QRect::right()
    // is left + width - 1. For example, a card from 16 with width 300 has right 315; with padding
    // 12 and box 64 that gives 240, so the box spans 240..303 and ends 12 short of 315.
    const int boxX = rtl ? card.right() - resumePadding - resumeThumbBox + 1 : card.left() + resumePadding;
    const QRect box(boxX, card.top() + resumePadding, resumeThumbBox, resumeThumbBox);
    thumbnail->setGeometry(
        box.adjusted(resumeThumbPadding, resumeThumbPadding, -resumeThumbPadding, -resumeThumbPadding));
}

void ResumeBanner::paintEvent(QPaintEvent*) {
    if (!offered) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    const int margin = SoftShadow::margin(resumeShadowBlur);
    // The shadow image is larger than the card by the blur margin on every side. It is therefore
    // drawn up-left by that margin and lowered by the shadow offset.
    painter.drawImage(card.topLeft() + QPoint(-margin, -margin + resumeShadowOffset),
                      SoftShadow::of(card.size(), resumeRadius, resumeShadowBlur, resumeShadow));
    painter.setPen(Qt::NoPen);
    painter.setBrush(primaryGradient(card));
    painter.drawRoundedRect(card, resumeRadius, resumeRadius);
    if (isDown()) {
        // The pressed tint is a second rounded rect over the gradient, so it darkens the card
        // without changing its shape.
        painter.setBrush(theme::colours::pressedInk);
        painter.drawRoundedRect(card, resumeRadius, resumeRadius);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // This repeats the box placement from resizeEvent; the two must stay identical or the
    // thumbnail drifts off its backdrop.
    const int boxX = rtl ? card.right() - resumePadding - resumeThumbBox + 1 : card.left() + resumePadding;
    const QRect box(boxX, card.top() + resumePadding, resumeThumbBox, resumeThumbBox);
    painter.setBrush(resumeThumbFill);
    painter.drawRoundedRect(box, resumeThumbRadius, resumeThumbRadius);

    // The play icon at the far end, the texts between.
    const int playX = rtl ? card.left() + resumePadding : card.right() - resumePadding - resumePlay + 1;
    const QRect play(playX, card.center().y() - resumePlay / 2, resumePlay, resumePlay);
    painter.setFont(iconFont(resumePlay));
    painter.setPen(theme::colours::white);
    painter.drawText(play, Qt::AlignCenter, QString(QChar(playGlyph)));

    // The text spans the space between the thumbnail box and the play icon; in right-to-left the
    // two ends swap.
    const int textLeft = rtl ? play.right() + resumeGap : box.right() + 1 + resumeGap;
    const int textRight = rtl ? box.left() - resumeGap : play.left() - resumeGap;
    const QFont titleFont = fontFor(resumeTitle);
    const QFont detailFont = fontFor(resumeDetail);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    // The title and detail are centred as a pair about the card's middle.
    const int top = card.center().y() - (titleHeight + detailHeight) / 2;
    const Qt::Alignment align = rtl ? Qt::AlignRight : Qt::AlignLeft;
    painter.setPen(resumeTitle.colour);
    drawWrappedText(painter, QRectF(textLeft, top, textRight - textLeft, titleHeight), title, titleFont, 1,
                    align, layoutDirection());
    painter.setPen(resumeDetail.colour);
    drawWrappedText(painter, QRectF(textLeft, top + titleHeight, textRight - textLeft, detailHeight), detail,
                    detailFont, 1, align, layoutDirection());
}

}  // namespace tinterra

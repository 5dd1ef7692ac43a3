/*
 * Draws one picture of a library list as a square card holding its thumbnail, with the title and
 * details below, and pushes the paint route for the picture when clicked. The card and its shadow
 * come from an image cache shared by all tiles. A CatalogueThumbnail child shows the coloured
 * image once the picture has been finished. A StarsBadge child is made only when best stars first
 * appear, and an Overlay child sits above the other children. Listeners on progress and
 * localizations keep the badges and texts current, and text layouts are made lazily in paint.
 */
#include "controls/picture_tile.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/router.h"
#include "app/text_layout.h"
#include "app/theme.h"
#include "controls/catalogue_thumbnail.h"
#include "controls/soft_shadow.h"
#include "controls/stars_row.h"
#include "platform/state_container.h"
#include "state/progress_store.h"

namespace tinterra {

namespace {

// The card is the square at the tile's top-left; the text band below it lies outside this
// rectangle.
QRectF cardOf(qreal size) {
    return {0, 0, size, size};
}

// The card under the thumbnail with its shadow. Every tile of a list has the same, so it is drawn
// once into an image that reaches `SoftShadow::margin` past the card on every side. Any thread.
QImage cardImage(qreal side, qreal pixelRatio) {
    using namespace theme::controls;
    using Key = std::pair<qreal, qreal>;
    // The mutex lets any thread fill and read the cache, which is keyed by side and pixel ratio,
    // so each tile size and screen density gets its own image.
    static std::mutex making;
    static auto& made = *new std::map<Key, QImage>;  // never destroyed: a worker may still draw at exit
    const std::lock_guard lock(making);
    const Key key{side, pixelRatio};
    if (const auto found = made.find(key); found != made.end()) return found->second;
    // The cache is bounded by clearing it wholesale once it holds more than 8 images, for example
    // after many resizes; later lookups simply draw again.
    if (made.size() > 8) made.clear();

    const int margin = SoftShadow::margin(tileShadowBlur);
    // The side is rounded to whole pixels, so a side of 151.6 draws a 152-pixel card.
    const auto pixels = static_cast<int>(std::lround(side));
    // The image is one margin wider on each side, and taller by tileShadowOffset as well, because
    // the shadow is drawn shifted down by that offset.
    const QSize logical(pixels + 2 * margin, pixels + 2 * margin + tileShadowOffset);
    // The image is allocated in device pixels (logical size × ratio) with the ratio set on it, so
    // painting uses logical coordinates yet stays sharp on dense screens.
    QImage image(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, tileShadowOffset),
                      SoftShadow::of(QSize(pixels, pixels), tileRadius, tileShadowBlur, tileShadow));
    // The card sits at the margin offset; paintEvent draws this image at -margin, which brings the
    // card to the widget's origin.
    const QRectF card = cardOf(side).translated(margin, margin);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, tileGradientStart);
    gradient.setColorAt(1, tileGradientEnd);
    painter.setPen(QPen(tileBorder, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), tileRadius, tileRadius);
    painter.end();
    return made.emplace(key, std::move(image)).first->second;
}

}  // namespace

// Lets a caller fill the cache ahead of painting, from any thread.
void PictureTile::prepareCard(qreal side, qreal pixelRatio) {
    cardImage(side, pixelRatio);
}

// The small dark pill at the card's bottom right that holds the best stars.
class PictureTile::StarsBadge : public QWidget {
public:
    StarsBadge(StarsRow* row, QWidget* parent) : QWidget(parent) {
        using namespace theme::controls;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The badge takes the row as its child and sizes itself once from the row's size hint plus
        // padding; nothing resizes it later, for instance after setCount.
        row->setParent(this);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->move(starsBadgePaddingX, starsBadgePaddingY);
        const QSize inner = row->sizeHint();
        row->resize(inner);
        resize(inner + QSize(2 * starsBadgePaddingX, 2 * starsBadgePaddingY));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::controls::starsBadge);
        const QRectF box = rect();
        // A radius of half the height gives fully round ends.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// Drawn over the thumbnail: the "animated" badge, the progress ring and the pressed ink.
class PictureTile::Overlay : public QWidget {
public:
    explicit Overlay(PictureTile* owner) : QWidget(owner), tile(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Parts are painted in this order so the pressed ink covers the badge and the ring.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (tile->picture.animated) paintAnimatedBadge(painter);
        if (tile->shown.showsRing()) paintRing(painter);
        if (tile->isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::colours::pressedInk);
            painter.drawRoundedRect(rect(), theme::controls::tileRadius, theme::controls::tileRadius);
        }
    }

private:
    void paintAnimatedBadge(QPainter& painter) {
        using namespace theme::controls;
        const QFont font = fontFor(animatedBadgeText);
        const QFontMetricsF metrics(font);
        const QString label = tile->animatedText;
        const qreal contentHeight = std::max<qreal>(animatedBadgeIcon, metrics.height());
        const qreal maxWidth = tile->side - 2 * animatedBadgeMargin;
        const qreal natural = 2 * animatedBadgePaddingX + animatedBadgeIcon + animatedBadgeIconGap +
                              metrics.horizontalAdvance(label);
        // The badge keeps its natural width but never exceeds the card minus both margins; the
        // label is then elided to the room that is left, so a long translation ends in an
        // ellipsis.
        const QRectF box(animatedBadgeMargin, animatedBadgeMargin, std::min(natural, maxWidth),
                         contentHeight + 2 * animatedBadgePaddingY);
        painter.setPen(Qt::NoPen);
        painter.setBrush(animatedBadge);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(badgeText);
        painter.setFont(iconFont(animatedBadgeIcon));
        const QRectF iconBox(box.left() + animatedBadgePaddingX, box.center().y() - animatedBadgeIcon / 2.0,
                             animatedBadgeIcon, animatedBadgeIcon);
        painter.drawText(iconBox, Qt::AlignCenter, QString(QChar(playIcon)));
        const qreal textLeft = iconBox.right() + animatedBadgeIconGap;
        // The room is clamped at zero so a very narrow tile draws no text instead of passing a
        // negative width.
        const qreal room = std::max<qreal>(0, box.right() - animatedBadgePaddingX - textLeft);
        painter.setFont(font);
        painter.drawText(QRectF(textLeft, box.top(), room, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(label, Qt::ElideRight, room));
    }

    void paintRing(QPainter& painter) {
        using namespace theme::controls;
        const QRectF card = cardOf(tile->side);
        // The ring is inset by half the stroke so the stroked circle stays inside its ringSize
        // square.
        const qreal half = ringStroke / 2;
        const QRectF ring = QRectF(card.right() - ringMargin - ringSize,
                                   card.bottom() - ringMargin - ringSize, ringSize, ringSize)
                                .adjusted(half, half, -half, -half);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ringTrack, ringStroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(ring);
        // The fraction is clamped so the arc never exceeds a full circle; at zero only the track
        // is drawn.
        const double fraction = std::clamp(tile->shown.fraction, 0.0, 1.0);
        if (fraction <= 0) return;
        // From twelve o'clock, clockwise.
        painter.setPen(QPen(ringProgress, ringStroke, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree with counterclockwise positive, so 90×16 is
        // twelve o'clock and a negative span runs clockwise; a fraction of 0.25 gives -1440, a
        // quarter turn.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(fraction * 360 * 16)));
    }

    PictureTile* tile;
};

PictureTile::PictureTile(StateContainer& stateContainer, Router& appRouter, FrameSource& frameSource,
                         PictureMeta meta, qreal tileSize, QWidget* parent)
    : QAbstractButton(parent),
      container(stateContainer),
      router(appRouter),
      frames(frameSource),
      picture(std::move(meta)),
      side(tileSize),
      image(nullptr),
      starsBadge(nullptr),
      stars(nullptr),
      overlay(nullptr) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    // Progress is read at construction so the first paint already has the right badges and
    // thumbnail colour; a null record (the picture has no progress) gives the default badges.
    const PictureProgress* record = container.read(progressProvider)->state().of(picture.id);
    shown = badgesOf(record);
    progressKnown = true;

    image = new CatalogueThumbnail(container, frames, picture, shown.finished, ThumbnailFit::contain, this);
    overlay = new Overlay(this);
    // The overlay is raised above the thumbnail, which was created before it.
    overlay->raise();
    placeParts();
    applyStars();

    // The pressed ink depends on isDown, so the overlay must repaint on both press and release.
    connect(this, &QAbstractButton::pressed, overlay, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, overlay, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this,
            [this] { router.push(routes::paintPath(QString::fromStdString(picture.id))); });

    // Only this picture's record matters: other pictures' changes leave the tile as it is.
    container.listen(progressProvider, this, [this](const std::shared_ptr<ProgressStore>& store) {
        applyProgress(store->state().of(picture.id));
    });
    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { applyTexts(); });
    applyTexts();
}

void PictureTile::setSize(qreal size) {
    if (size == side) return;
    side = size;
    placeParts();
    update();
}

// The tile's size and where its card's parts go for the current side.
void PictureTile::placeParts() {
    using namespace theme::controls;
    // The width is the side rounded to whole pixels; the height adds the fixed text band below the
    // card.
    setFixedSize(static_cast<int>(std::lround(side)), heightFor(side));
    image->setGeometry(QRectF(cardOf(side).adjusted(tileInset, tileInset, -tileInset, -tileInset)).toRect());
    placeStarsBadge();
    overlay->setGeometry(rect());
}

int PictureTile::heightFor(qreal size) {
    return static_cast<int>(std::lround(size)) + theme::controls::tileTextHeight;
}

QSize PictureTile::sizeHint() const {
    return {static_cast<int>(std::lround(side)), heightFor(side)};
}

// A tile counts as in progress when cells remain and there is some sign of play: a filled cell, a
// mistake, elapsed time or a used bucket. For example, 0 of 400 cells with 12 s elapsed is in
// progress at fraction 0, while 400 of 400 is not in progress.
PictureTile::Badges PictureTile::badgesOf(const PictureProgress* record) {
    Badges badges;
    if (!record) return badges;
    badges.finished = record->timesFinished > 0;
    badges.bestStars = static_cast<int>(record->bestStars);
    badges.inProgress = record->cellsDone < record->cellCount &&
                        (record->cellsDone > 0 || record->mistakes > 0 || record->elapsedMs > 0 ||
                         record->bucketsLeft < PictureProgress::maxBuckets);
    // A cellCount of zero gives fraction 0 instead of dividing by zero.
    badges.fraction = record->cellCount > 0
                          ? static_cast<double>(record->cellsDone) / static_cast<double>(record->cellCount)
                          : 0.0;
    return badges;
}

void PictureTile::applyProgress(const PictureProgress* record) {
    const Badges next = badgesOf(record);
    // Unchanged badges cause no work: no thumbnail call, no star update and no repaint.
    if (progressKnown && next == shown) return;
    shown = next;
    progressKnown = true;
    // setPicture compares id, batch and colour, so the thumbnail reloads only when finished flips.
    image->setPicture(picture, shown.finished);
    applyStars();
    overlay->update();
}

QString PictureTile::difficultyLabel() const {
    const GameLocalizations messages = container.read(localizationsProvider);
    // Sides of 33 to 127 have no tag, so the tile shows the colour count, which is also passed as
    // the plural selector.
    if (const auto tag = picture.difficultyTag()) return messages.text("difficulty." + *tag);
    const auto colours = static_cast<double>(picture.colours);
    return messages.text("common.colours", {{QStringLiteral("count"), colours}}, colours);
}

void PictureTile::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    title = messages.picture(picture.id, QString::fromStdString(picture.title));
    const QString difficulty = difficultyLabel();
    const QString sizeText = messages.size(static_cast<int>(picture.width), static_cast<int>(picture.height));
    details = messages.text("common.tile_details",
                            {{QStringLiteral("size"), sizeText}, {QStringLiteral("difficulty"), difficulty}});
    animatedText = messages.text("picture_tile.animated");
    // Dropping the cached layouts makes the next paint wrap the new title and details.
    texts.reset();
    setText(title);
    setAccessibleName(messages.text("common.picture_a11y", {{QStringLiteral("title"), title},
                                                            {QStringLiteral("difficulty"), difficulty},
                                                            {QStringLiteral("size"), sizeText}}));
    update();
    overlay->update();
}

// The badge is made when the tile first shows stars: most tiles of a list never do.
void PictureTile::applyStars() {
    if (shown.showsStars() && !starsBadge) {
        stars = new StarsRow(container, shown.bestStars, theme::controls::starsBadgeStar);
        starsBadge = new StarsBadge(stars, this);
        placeStarsBadge();
        overlay->raise();  // the pressed ink covers the badge too
    }
    if (!starsBadge) return;
    // Once the badge exists, its count is kept current even while it is hidden.
    stars->setCount(shown.bestStars);
    starsBadge->setVisible(shown.showsStars());
}

void PictureTile::placeStarsBadge() {
    if (!starsBadge) return;
    using namespace theme::controls;
    const QRectF card = cardOf(side);
    // The badge is anchored to the card's bottom-right by its own size, so it must be placed after
    // the badge is sized.
    starsBadge->move(static_cast<int>(std::lround(card.right() - starsBadgeRight - starsBadge->width())),
                     static_cast<int>(std::lround(card.bottom() - starsBadgeBottom - starsBadge->height())));
}

void PictureTile::focusInEvent(QFocusEvent* event) {
    // The focus ring shows only for Tab or Backtab focus, not for focus that comes from a click.
    keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void PictureTile::focusOutEvent(QFocusEvent* event) {
    keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void PictureTile::paintEvent(QPaintEvent*) {
    using namespace theme::controls;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardOf(side);
    const int margin = SoftShadow::margin(tileShadowBlur);
    // The card image is drawn at -margin so the card inside it lands at the widget's origin.
    painter.drawImage(QPointF(-margin, -margin), cardImage(side, devicePixelRatioF()));

    // Layouts are rebuilt only after applyTexts reset them, or when the side or the layout
    // direction has changed.
    if (!texts || texts->width != side || texts->direction != layoutDirection()) {
        const Qt::LayoutDirection direction = layoutDirection();
        texts = std::make_unique<Texts>(Texts{
            side, direction,
            WrappedText(title, fontFor(tileTitle), side, tileTextMaxLines, Qt::AlignLeading, direction),
            WrappedText(details, fontFor(tileDetails), side, tileTextMaxLines, Qt::AlignLeading, direction)});
    }
    const qreal textTop = card.bottom() + tileTextGap;
    painter.setPen(tileTitle.colour);
    texts->title.draw(painter, QPointF(0, textTop));
    painter.setPen(tileDetails.colour);
    // The details start right under as many lines as the title took, up to tileTextMaxLines.
    texts->details.draw(painter, QPointF(0, textTop + texts->title.height()));

    if (hasFocus() && keyboardFocus) {
        painter.setPen(QPen(theme::colours::lightText, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by 1 with a radius one smaller, so the 2-pixel stroke follows the
        // card's rounded edge inside it.
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), tileRadius - 1, tileRadius - 1);
    }
}

}  // namespace tinterra

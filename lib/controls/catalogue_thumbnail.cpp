#include "controls/catalogue_thumbnail.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "app/icon_button.h"
#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "app/theme.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/catalogue_source.h"
#include "platform/errors.h"
#include "platform/on_worker.h"
#include "platform/state_container.h"

namespace tinterra {

namespace {

// Thumbnails are decoded off the UI thread, however many a list asks for at once.
QThreadPool* thumbnailDecoders() {
    static QThreadPool* const pool = newLastingPool(2);
    return pool;
}

}  // namespace

CatalogueThumbnail::CatalogueThumbnail(StateContainer& stateContainer, FrameSource& frameSource,
                                       PictureMeta meta, bool colour, ThumbnailFit imageFit, QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      frames(frameSource),
      picture(std::move(meta)),
      inColour(colour),
      fit(imageFit) {
    container.listen(catalogueSourceProvider, this,
                     [this](const std::shared_ptr<CatalogueSource>&) { refresh(); });
    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { applyTexts(); });
    applyTexts();
    showState();
}

void CatalogueThumbnail::setPicture(PictureMeta meta, bool colour) {
    const bool same = meta.id == picture.id && meta.batchId == picture.batchId && colour == inColour;
    picture = std::move(meta);
    inColour = colour;
    applyTexts();
    if (same) return;
    forgetLoad();
    refresh();
}

void CatalogueThumbnail::reload() {
    forgetLoad();
    refresh();
}

void CatalogueThumbnail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A shown widget is painted only once some of it is in view: thumbnails far down a list or
    // off to the side of a row wait until they are scrolled to.
    update();
}

// The source of the moment decides: another source means the load is forgotten; without a
// load, one starts once the thumbnail has been displayed.
void CatalogueThumbnail::refresh() {
    std::shared_ptr<CatalogueSource> now = container.read(catalogueSourceProvider);
    if (now != source) {
        source = std::move(now);
        forgetLoad();
    }
    if (!hasLoad && displayed) startLoad();
}

void CatalogueThumbnail::forgetLoad() {
    hasLoad = false;
    ++currentTicket;  // a result still on its way is dropped
}

void CatalogueThumbnail::startLoad() {
    hasLoad = true;
    const std::uint64_t ticket = ++currentTicket;
    state = LoadState::loading;
    showState();
    load(ticket, source, picture, inColour);
}

QCoro::Task<void> CatalogueThumbnail::load(std::uint64_t ticket, std::shared_ptr<CatalogueSource> from,
                                           PictureMeta meta, bool colour) {
    QPointer<CatalogueThumbnail> self(this);
    QImage image;  // null: shown as the retry button
    try {
        if (!from) throw StateError("No catalogue source");
        auto loading = from->loadThumbnail(std::move(meta), colour);
        const QByteArray bytes = co_await std::move(loading);
        auto decoding = onWorker<QImage>(thumbnailDecoders(), [bytes] { return QImage::fromData(bytes); });
        image = co_await std::move(decoding);
    } catch (...) {
        image = QImage();
    }
    if (!self) co_return;
    self->settle(ticket, std::move(image));
}

void CatalogueThumbnail::settle(std::uint64_t ticket, QImage image) {
    if (ticket != currentTicket) return;
    if (image.isNull()) {
        state = LoadState::failed;
    } else {
        state = LoadState::loaded;
        decoded = std::move(image);
        scaled = QImage();
    }
    showState();
}

// The spinner and the retry button are made the first time they show: a long list has many
// thumbnails, most of which never need either.
void CatalogueThumbnail::showState() {
    if (state == LoadState::loading && !spinner) {
        spinner = new ProgressSpinner(frames, theme::controls::thumbnailSpinner,
                                      theme::controls::thumbnailSpinnerStroke, this);
        placeChildren();
    }
    if (state == LoadState::failed && !retry) {
        retry = new IconButton(theme::controls::refreshIcon, QString(), this);
        connect(retry, &QAbstractButton::clicked, this, &CatalogueThumbnail::reload);
        applyTexts();
        placeChildren();
    }
    if (spinner) spinner->setVisible(state == LoadState::loading);
    if (retry) retry->setVisible(state == LoadState::failed);
    update();
}

void CatalogueThumbnail::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    const QString title = messages.picture(picture.id, QString::fromStdString(picture.title));
    setAccessibleName(title);
    if (!retry) return;
    const QString retryText = messages.text("common.retry_picture", {{QStringLiteral("title"), title}});
    retry->setToolTip(retryText);
    retry->setAccessibleName(retryText);
}

void CatalogueThumbnail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void CatalogueThumbnail::placeChildren() {
    for (QWidget* child : std::initializer_list<QWidget*>{spinner, retry})
        if (child) child->move((width() - child->width()) / 2, (height() - child->height()) / 2);
}

QRectF CatalogueThumbnail::imageBox() const {
    const QSizeF box = size();
    const QSizeF natural = decoded.size();
    if (natural.isEmpty() || box.isEmpty()) return {};
    const qreal widthScale = box.width() / natural.width();
    const qreal heightScale = box.height() / natural.height();
    const qreal scale =
        fit == ThumbnailFit::contain ? std::min(widthScale, heightScale) : std::max(widthScale, heightScale);
    const QSizeF shown = natural * scale;
    return {(box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2, shown.width(),
            shown.height()};
}

void CatalogueThumbnail::paintEvent(QPaintEvent*) {
    if (!displayed) {
        displayed = true;
        // Not from inside a paint: the load shows its spinner.
        QMetaObject::invokeMethod(this, &CatalogueThumbnail::refresh, Qt::QueuedConnection);
    }
    if (state != LoadState::loaded) return;
    const QRectF box = imageBox();
    if (box.isEmpty()) return;
    QPainter painter(this);
    painter.setClipRect(rect());  // a covering image is cropped to the box
    painter.fillRect(box, theme::controls::thumbnailBackdrop);
    const QSize target(static_cast<int>(std::lround(box.width())),
                       static_cast<int>(std::lround(box.height())));
    if (scaled.size() != target) {
        scaled = decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(QPointF(std::round(box.left()), std::round(box.top())), scaled);
}

}  // namespace tinterra

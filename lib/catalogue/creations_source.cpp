/*
 * Merges the player's own creations into another source's catalogue and sends each picture or
 * thumbnail load to one of the two sources by id. Every catalogue load or refresh passes through
 * withCreations. It awaits the content's catalogue, then the store's list, and builds a new
 * catalogue from both. Ids that isCreationId accepts go to the creation store; all other ids go to
 * the content source. Change signals from both sources are re-emitted as this source's own.
 */
#include "catalogue/creations_source.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <algorithm>

#include "photo/photo_picture.h"
#include "platform/errors.h"

namespace tinterra {
namespace {

constexpr int thumbnailSide = 256;

}  // namespace

QByteArray creationThumbnail(const pixfmt::PixPicture& picture, bool colour) {
    // Works on a copy, so the caller's picture keeps its colours; the grey palette exists only for
    // this thumbnail.
    pixfmt::PixPicture shown = picture;
    if (!colour) {
        for (std::size_t index = 0; index < shown.palette.size(); ++index) {
            // Each grey is taken from the original entry at the same index, and the entry is
            // replaced by that grey's "#rrggbb" name.
            const int grey = qGray(picture.argbAt(index));
            shown.palette[index] = QColor(grey, grey, grey).name().toStdString();
        }
    }
    // Each cell gets as many whole pixels as fit the longest side into 256, and at least one. A 40
    // by 30 picture gets 6 (240 by 180). A 300-wide picture gets 1 and comes out wider than 256.
    const int cellPixels = std::max(1, thumbnailSide / std::max(picture.width(), picture.height()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pictureImage(shown, cellPixels).save(&buffer, "PNG");
    return bytes;
}

CreationsCatalogueSource::CreationsCatalogueSource(std::shared_ptr<CatalogueSource> contentSource,
                                                   std::shared_ptr<CreationStore> store)
    : content(std::move(contentSource)), creations(std::move(store)) {
    connect(content.get(), &CatalogueSource::changed, this, &CatalogueSource::changed);
    connect(creations.get(), &CreationStore::changed, this, &CatalogueSource::changed);
}

QCoro::Task<CataloguePtr> CreationsCatalogueSource::withCreations(QCoro::Task<CataloguePtr> loading) {
    // Holding a strong reference keeps the source alive across the suspensions below, even if
    // every other owner lets go.
    std::shared_ptr<CreationsCatalogueSource> self = shared_from_this();
    const CataloguePtr shipped = co_await std::move(loading);
    std::vector<PictureMeta> own;
    try {
        // Only Error is caught here, so own stays empty and the shipped catalogue is still
        // returned. Any other exception ends the load.
        QCoro::Task<std::vector<PictureMeta>> listing = self->creations->list();
        own = co_await std::move(listing);
    } catch (const Error&) {
        // Left out; the store keeps the damaged list as it is.
    }
    // The flag is read only after the listing has been awaited.
    const auto ownList =
        self->creations->repaired() ? Catalogue::OwnList::repaired : Catalogue::OwnList::intact;
    co_return std::make_shared<const Catalogue>(shipped->batches(), shipped->pictures(), std::move(own),
                                                ownList);
}

QCoro::Task<CataloguePtr> CreationsCatalogueSource::loadCatalogue() {
    return withCreations(content->loadCatalogue());
}

QCoro::Task<CataloguePtr> CreationsCatalogueSource::refreshCatalogue() {
    return withCreations(content->refreshCatalogue());
}

QCoro::Task<PicturePtr> CreationsCatalogueSource::loadPicture(PictureMeta meta) {
    // Routing depends on the id alone, so a creation id never reaches the content source.
    if (!isCreationId(meta.id)) return content->loadPicture(std::move(meta));
    return creations->load(std::move(meta));
}

QCoro::Task<QByteArray> CreationsCatalogueSource::loadThumbnail(PictureMeta meta, bool colour) {
    // The strong reference lets the object outlive the await below.
    std::shared_ptr<CreationsCatalogueSource> self = shared_from_this();
    if (!isCreationId(meta.id)) {
        QCoro::Task<QByteArray> loading = self->content->loadThumbnail(std::move(meta), colour);
        QByteArray bytes = co_await std::move(loading);
        co_return bytes;
    }
    QCoro::Task<PicturePtr> loading = self->creations->load(std::move(meta));
    const PicturePtr picture = co_await std::move(loading);
    co_return creationThumbnail(*picture, colour);
}

}  // namespace tinterra

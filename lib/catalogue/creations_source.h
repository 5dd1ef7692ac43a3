#pragma once

#include <memory>

#include "catalogue/catalogue_source.h"
#include "catalogue/creation_store.h"

namespace tinterra {

// The content's catalogue with the player's own pictures added: they are found by id, load from
// the creation store and get thumbnails drawn from the picture itself. A list of creations that
// cannot be read leaves them out; the content still shows.
class CreationsCatalogueSource : public CatalogueSource,
                                 public std::enable_shared_from_this<CreationsCatalogueSource> {
    Q_OBJECT
public:
    CreationsCatalogueSource(std::shared_ptr<CatalogueSource> content,
                             std::shared_ptr<CreationStore> creations);

    QCoro::Task<CataloguePtr> loadCatalogue() override;
    QCoro::Task<CataloguePtr> refreshCatalogue() override;
    QCoro::Task<PicturePtr> loadPicture(PictureMeta meta) override;
    QCoro::Task<QByteArray> loadThumbnail(PictureMeta meta, bool colour) override;

    const std::shared_ptr<CreationStore>& store() const { return creations; }

private:
    QCoro::Task<CataloguePtr> withCreations(QCoro::Task<CataloguePtr> loading);

    std::shared_ptr<CatalogueSource> content;
    std::shared_ptr<CreationStore> creations;
};

// A creation's thumbnail: its cells in their colours, or in greys for the plain one, as a PNG.
QByteArray creationThumbnail(const pixfmt::PixPicture& picture, bool colour);

}  // namespace tinterra

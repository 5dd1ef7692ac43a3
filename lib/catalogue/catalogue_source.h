#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <memory>

#include "catalogue/catalogue.h"
#include "pixfmt/picture.h"

namespace tinterra {

using PicturePtr = std::shared_ptr<const pixfmt::PixPicture>;

// Where the catalogue, pictures and thumbnails come from. `changed` tells listeners that the
// catalogue may have changed.
class CatalogueSource : public QObject {
    Q_OBJECT
public:
    virtual QCoro::Task<CataloguePtr> loadCatalogue() = 0;
    virtual QCoro::Task<PicturePtr> loadPicture(PictureMeta meta) = 0;
    // PNG bytes: the coloured thumbnail when `colour`, the plain one otherwise.
    virtual QCoro::Task<QByteArray> loadThumbnail(PictureMeta meta, bool colour) = 0;
    virtual QCoro::Task<CataloguePtr> refreshCatalogue() { return loadCatalogue(); }

signals:
    void changed();
};

}  // namespace tinterra

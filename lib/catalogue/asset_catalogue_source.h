#pragma once

#include <QString>

#include "catalogue/catalogue_source.h"

namespace tinterra {

// The pictures shipped with the game, read from a folder laid out like the content service:
// manifest.json, batches/<batch>/batch.json and batches/<batch>/<picture>/{image.pix,thumb.png,
// thumb_colour.png}. Nothing is checked beyond the types the records need: this is our own
// content.
class AssetCatalogueSource : public CatalogueSource {
    Q_OBJECT
public:
    explicit AssetCatalogueSource(QString root);

    // The shipped pictures beside the program: <program folder>/data/assets/mock-cdn.
    static QString defaultRoot();

    const QString& root() const { return rootPath; }

    QCoro::Task<CataloguePtr> loadCatalogue() override;
    QCoro::Task<PicturePtr> loadPicture(PictureMeta meta) override;
    QCoro::Task<QByteArray> loadThumbnail(PictureMeta meta, bool colour) override;

    // The same work without waiting; failures are thrown (FormatError for missing or unreadable
    // files, TypeError for mistyped records).
    CataloguePtr readCatalogue() const;
    PicturePtr readPicture(const PictureMeta& meta) const;
    QByteArray readThumbnail(const PictureMeta& meta, bool colour) const;

private:
    QString rootPath;
};

}  // namespace tinterra

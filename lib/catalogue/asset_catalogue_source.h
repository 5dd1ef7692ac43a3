#pragma once

#include <QString>
#include <functional>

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

    // The shipped pictures: "mock-cdn" in the game's assets folder (gameAssetsFolder).
    static QString defaultRoot();

    // Reading the catalogue of `root` ahead, for the first load of a source of the same folder,
    // which then waits only for what is left of it: the returned work reads it on whichever
    // thread runs it. Start-up runs it on its worker while the save opens. Call it on the UI
    // thread; a load that finds the work dropped unrun reads for itself.
    static std::function<void()> readCatalogueAhead(const QString& root = defaultRoot());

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

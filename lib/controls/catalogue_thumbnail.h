#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "catalogue/picture_meta.h"

namespace tinterra {

class CatalogueSource;
class FrameSource;
class IconButton;
class ProgressSpinner;
class StateContainer;

// How an image fills its box: whole inside it, or covering it and cropped.
enum class ThumbnailFit { contain, cover };

// A picture's thumbnail (coloured or grey) that loads itself from the catalogue source on first
// display. A spinner shows while it loads; a failed load or an image that cannot be decoded
// shows a retry button instead. The loaded image stays for as long as the control lives; a new
// load starts only after a retry, a change of catalogue source, or another picture or colour.
class CatalogueThumbnail : public QWidget {
    Q_OBJECT

public:
    enum class LoadState { notStarted, loading, failed, loaded };

    CatalogueThumbnail(StateContainer& container, FrameSource& frames, PictureMeta meta, bool colour,
                       ThumbnailFit fit, QWidget* parent = nullptr);

    // Loads again unless the id, the batch and the colour are all the same as before.
    void setPicture(PictureMeta meta, bool colour);
    const PictureMeta& meta() const { return picture; }
    bool colour() const { return inColour; }

    LoadState loadState() const { return state; }
    const QImage& image() const { return decoded; }
    // Made at the first failed load; null before.
    IconButton* retryButton() const { return retry; }
    // Forgets the load (finished or not) and starts a new one.
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void startLoad();
    QCoro::Task<void> load(std::uint64_t ticket, std::shared_ptr<CatalogueSource> from, PictureMeta meta,
                           bool colour);
    void settle(std::uint64_t ticket, QImage image);
    void forgetLoad();
    void showState();
    void applyTexts();
    void placeChildren();
    QRectF imageBox() const;

    StateContainer& container;
    FrameSource& frames;
    PictureMeta picture;
    bool inColour;
    ThumbnailFit fit;
    std::shared_ptr<CatalogueSource> source;
    bool hasLoad = false;
    bool displayed = false;
    std::uint64_t currentTicket = 0;
    LoadState state = LoadState::notStarted;
    QImage decoded;
    QImage scaled;  // `decoded` at the size it was last drawn
    ProgressSpinner* spinner = nullptr;
    IconButton* retry = nullptr;
};

}  // namespace tinterra

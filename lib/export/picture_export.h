#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "catalogue/catalogue_source.h"
#include "controls/big_button.h"

namespace tinterra {

class FrameSource;
class GameLocalizations;
class StateContainer;

// Hands the finished picture to the desktop as a PNG: shared (`share`) or saved. It reports to
// the player itself, in a snack bar by `context` (the control that started it, also the anchor
// handed to the desktop): "Picture saved." after a save the desktop confirms, "Could not export
// this picture. Please try again." after any failure, nothing once `context` is gone. Never
// fails.
QCoro::Task<void> exportPicture(QWidget* context, StateContainer& container, FrameSource& frames,
                                PicturePtr picture, QString pictureId, bool share);

// "Save picture" in the game's language.
QString savePictureLabel(const GameLocalizations& messages);

// The secondary big button that shares ("Share") or saves ("Save picture") a picture. It reads
// "Opening…" and takes no presses while its export runs, and is disabled until it has a picture.
class PictureExportButton : public BigButton {
    Q_OBJECT

public:
    PictureExportButton(StateContainer& container, FrameSource& frames, PicturePtr picture, QString pictureId,
                        bool share, QWidget* parent = nullptr);

    // The picture once it has loaded (none while it loads).
    void setPicture(PicturePtr picture);
    bool isBusy() const { return busy; }

private:
    void refresh();
    QCoro::Task<void> run();

    StateContainer& container;
    FrameSource& frames;
    PicturePtr picture;
    QString pictureId;
    bool share;
    bool busy = false;
};

}  // namespace tinterra

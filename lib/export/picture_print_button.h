#pragma once

#include <QString>

#include "catalogue/catalogue_source.h"
#include "controls/big_button.h"

namespace tinterra {

class FrameSource;
class StateContainer;

// The secondary big button "Print" of a finished picture: it opens the print options, the
// finished artwork among them. Disabled until it has a picture.
class PicturePrintButton : public BigButton {
    Q_OBJECT

public:
    PicturePrintButton(StateContainer& container, FrameSource& frames, PicturePtr picture, QString pictureId,
                       QWidget* parent = nullptr);

    // The picture once it has loaded (none while it loads).
    void setPicture(PicturePtr picture);

private:
    void refresh();

    StateContainer& container;
    FrameSource& frames;
    PicturePtr picture;
    QString pictureId;
};

}  // namespace tinterra

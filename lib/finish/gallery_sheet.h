#pragma once

#include <QWidget>

#include "catalogue/picture_meta.h"

namespace tinterra {

class BigButton;
class FrameSource;
class LoadProblem;
class PictureExportButton;
class PicturePrintButton;
class PictureView;
class ProgressSpinner;
class Router;
class StarsRow;
class StateContainer;
class TextBlock;

// The sheet of one finished picture: its title and best stars, its best result, the picture
// playing its frames, and "Replay". It follows the picture's record while open.
class GallerySheet : public QWidget {
    Q_OBJECT

public:
    // `screenHeight`: the window's height, which sizes the picture area.
    GallerySheet(StateContainer& container, Router& router, FrameSource& frames, PictureMeta meta,
                 int screenHeight, QWidget* parent = nullptr);

    const PictureMeta& meta() const { return picture; }
    StarsRow* stars() const { return starRow; }
    TextBlock* bestResult() const { return best; }
    PictureView* view() const { return pictureView; }
    LoadProblem* loadProblem() const { return problem; }
    BigButton* replayButton() const { return replay; }
    PictureExportButton* shareAction() const { return shareButton; }
    PictureExportButton* saveAction() const { return saveButton; }
    PicturePrintButton* printAction() const { return printButton; }

    // The picture area's height for a window `screenHeight` pixels tall.
    static int pictureHeight(int screenHeight);

    void startReplay();

private:
    void applyRecord();
    void applyPicture();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    PictureMeta picture;
    int screenPixels = 0;
    TextBlock* title = nullptr;
    StarsRow* starRow = nullptr;
    TextBlock* best = nullptr;
    QWidget* area = nullptr;
    PictureView* pictureView = nullptr;
    ProgressSpinner* loading = nullptr;
    LoadProblem* problem = nullptr;
    BigButton* replay = nullptr;
    PictureExportButton* shareButton = nullptr;
    PictureExportButton* saveButton = nullptr;
    PicturePrintButton* printButton = nullptr;
};

}  // namespace tinterra

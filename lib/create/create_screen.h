#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "create/create_style.h"
#include "create/photo_conversion.h"
#include "create/photo_picker.h"
#include "l10n/game_localizations.h"
#include "platform/frame_ticker.h"

class QBoxLayout;

namespace tinterra {

class BigButton;
class ColourSlider;
class IconButton;
class PendingPhoto;
class PhotoDropArea;
class PicturePreview;
class Router;
class SizeChips;
class StateContainer;
class TextBlock;

// The screen of the route "/create": a photo of the child's own, picked or dropped, becomes a
// picture to paint. Before a photo it offers the picker and the drop; with one, the preview of
// the picture beside its size and number of colours, which it follows as they change. "Create"
// keeps the picture and opens its painting in place of this screen. A refused photo or a
// picture that could not be kept is told on the screen; nothing else changes.
class CreateScreen : public QWidget {
    Q_OBJECT

public:
    CreateScreen(StateContainer& container, Router& router, FrameSource& frames,
                 PhotoPicker picker = dialogPhotoPicker(), PhotoWork work = photoWork(),
                 QWidget* parent = nullptr);
    ~CreateScreen() override;

    void openPhoto(const QString& path);
    void pickPhoto();
    void setChoice(PhotoChoice choice);
    void create();

    PhotoConversion& conversion() const { return *photos; }
    bool keeping() const { return keepRunning; }
    // The message shown (a refused photo, a picture not kept); empty when none.
    QString problem() const;

    PhotoDropArea* dropArea() const { return drop; }
    PicturePreview* preview() const { return picture; }
    SizeChips* sizeChips() const { return sizes; }
    ColourSlider* colourSlider() const { return colours; }
    TextBlock* colourCount() const { return coloursCount; }
    BigButton* pickAnotherButton() const { return pickAnother; }
    BigButton* createButton() const { return createAction; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildChoices();
    void relabel(const GameLocalizations& messages);
    void refresh();
    void showProblem(std::string_view key);
    void takePending();
    void close();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    PhotoPicker picker;
    std::shared_ptr<PendingPhoto> pending;
    CreateScreenStyle style;
    PhotoConversion* photos;
    bool keepRunning = false;
    std::string problemKey;

    IconButton* closeButton = nullptr;
    TextBlock* title = nullptr;
    TextBlock* intro = nullptr;
    TextBlock* hint = nullptr;
    TextBlock* message = nullptr;
    PhotoDropArea* drop = nullptr;
    QWidget* work = nullptr;
    QBoxLayout* workLayout = nullptr;
    PicturePreview* picture = nullptr;
    QWidget* choices = nullptr;
    TextBlock* sizeLabel = nullptr;
    SizeChips* sizes = nullptr;
    TextBlock* coloursLabel = nullptr;
    TextBlock* coloursCount = nullptr;
    ColourSlider* colours = nullptr;
    BigButton* pickAnother = nullptr;
    BigButton* createAction = nullptr;
};

}  // namespace tinterra

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "finish/next_picture.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class AppearBox;
class BigButton;
class EffectsController;
class FlyingStars;
class LoadProblem;
class PictureBox;
class PictureExportButton;
class PicturePrintButton;
class Pill;
class Router;
class ScrollView;
class StatCard;
class StateContainer;
class TextBlock;
class TextButton;

// A tick of the device's haptics; desktops have none and pass nothing.
using HapticTick = std::function<void()>;

// The celebration after the last cell: the picture revealed, confetti, the earned stars flying
// in, this run's time, score and mistakes, the daily note, and the ways on ("Next picture",
// "Back to Library"). One 3.2-second timeline drives it all; the numbers follow the record the
// paint screen wrote just before.
class CompleteScreen : public QWidget {
    Q_OBJECT

public:
    CompleteScreen(StateContainer& container, Router& router, FrameSource& frames, QString id,
                   HapticTick haptic = {}, PickIndex pick = randomPick(), QWidget* parent = nullptr);
    ~CompleteScreen() override;

    const QString& id() const { return pictureId; }
    double timeline() const { return t; }
    bool confettiFired() const { return confettiDone; }
    int starsBuzzed() const { return buzzed; }
    const EffectsController& effects() const { return *fx; }

    PictureBox* pictureBox() const { return box; }
    LoadProblem* loadProblem() const { return problem; }
    FlyingStars* stars() const { return flying; }
    StatCard* timeCard() const { return timeStat; }
    StatCard* scoreCard() const { return scoreStat; }
    StatCard* mistakesCard() const { return mistakesStat; }
    // Shown only for today's daily picture.
    AppearBox* dailyNote() const { return dailyBox; }
    TextBlock* subtitle() const { return subtitleText; }
    BigButton* nextButton() const { return nextPicture; }
    TextButton* backButton() const { return back; }
    // Where the save, share and print buttons go.
    PictureExportButton* saveAction() const { return saveButton; }
    PictureExportButton* shareAction() const { return shareButton; }
    PicturePrintButton* printAction() const { return printButton; }

    // "Next picture": a picture never finished, else any; a finished one starts over as a replay.
    void next();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void onTick(std::chrono::microseconds elapsed);
    void applyTimeline();
    void applyPicture();
    void fitPictureBox();
    void applyTexts();
    void placeLayers();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    QString pictureId;
    HapticTick haptic;
    PickIndex pick;
    FrameTicker ticker;
    std::unique_ptr<EffectsController> fx;
    double t = 0;
    bool confettiDone = false;
    int buzzed = 0;

    ScrollView* scroller = nullptr;
    QWidget* content = nullptr;
    double pictureAspect = 1;
    double shapedAspect = 0;  // the aspect the box was last given
    QWidget* effectsLayer = nullptr;
    AppearBox* titleBox = nullptr;
    TextBlock* titleText = nullptr;
    TextBlock* subtitleText = nullptr;
    PictureBox* box = nullptr;
    LoadProblem* problem = nullptr;
    FlyingStars* flying = nullptr;
    AppearBox* statsBox = nullptr;
    StatCard* timeStat = nullptr;
    StatCard* scoreStat = nullptr;
    StatCard* mistakesStat = nullptr;
    QWidget* dailySpace = nullptr;
    AppearBox* dailyBox = nullptr;
    Pill* bonusNote = nullptr;
    AppearBox* buttonsBox = nullptr;
    PictureExportButton* saveButton = nullptr;
    PictureExportButton* shareButton = nullptr;
    PicturePrintButton* printButton = nullptr;
    BigButton* nextPicture = nullptr;
    TextButton* back = nullptr;
};

}  // namespace tinterra

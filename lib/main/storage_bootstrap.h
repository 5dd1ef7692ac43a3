#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/frame_ticker.h"
#include "platform/state_container.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace tinterra {

class AppStorage;
class FilledButton;
class HoldButton;
class HoldGate;
class LocalClock;
class TextBlock;
class ProgressSpinner;

// The first root of the game: opens the save and, once it is open, becomes the state container
// scope (with the open save as `appStorageProvider`) around the app that `buildApp` makes.
// While opening it shows a progress indicator; when opening fails, a message and a button to
// try again. Nothing retries on its own. When the save itself is damaged (and no backup could
// stand in), a grown-up may start over behind the hold gate, if the app offers it: the damaged
// files are kept aside and an empty save opens. When another copy of the game holds the save, it says
// "Tinterra is already open." and quits. The container outlives everything that reads it: the
// bootstrap deletes the overlays over its window, then the app, then the container.
class StorageBootstrap : public QWidget {
    Q_OBJECT

public:
    using Opener = std::function<QCoro::Task<std::shared_ptr<AppStorage>>()>;
    using AppBuilder = std::function<QWidget*(StateContainer&)>;

    // `overrides` go into the container besides the open save (tests point it at their services).
    StorageBootstrap(Opener opener, AppBuilder buildApp, FrameSource& frames, QWidget* parent = nullptr,
                     std::vector<Override> overrides = {});
    ~StorageBootstrap() override;

    enum class Stage { opening, failed, opened };
    Stage stage() const { return current; }

    // Present while opening / after a failure / once opened; null otherwise.
    ProgressSpinner* progress() const { return current == Stage::opening ? spinner : nullptr; }
    FilledButton* retryButton() const { return current == Stage::failed ? retry : nullptr; }
    QLabel* failureMessage() const { return current == Stage::failed ? message : nullptr; }
    StateContainer* container() const { return scope; }
    QWidget* app() const { return appRoot; }

    // Starts a new attempt (what "Try again" does).
    void open();

    // Offers "Start with a new save" when the save is damaged: `startOver` opens an empty save in
    // its place; the gate's hold runs on `clock`.
    void offerFreshStart(Opener startOver, std::shared_ptr<LocalClock> clock);
    // The gate's button while a damaged save is shown; null otherwise.
    HoldButton* freshStartButton() const;
    // Starts over (what passing the gate does).
    void startOver();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showStage(Stage stage);
    void buildFailurePanel();
    void retranslate();
    void handOver(std::shared_ptr<AppStorage> storage);
    void shutDown();
    void showAlreadyOpen();

    void attempt(Opener opener);

    Opener openStorage;
    Opener startFresh;
    std::shared_ptr<LocalClock> holdClock;
    FrameSource& frames;
    AppBuilder buildApp;
    std::vector<Override> containerOverrides;
    Stage current = Stage::opening;
    QStackedLayout* pages;
    QWidget* startPage;
    QVBoxLayout* centre;
    ProgressSpinner* spinner;
    QWidget* failurePanel = nullptr;
    QLabel* message = nullptr;
    FilledButton* retry = nullptr;
    QWidget* freshStartPart = nullptr;
    TextBlock* grownUps = nullptr;
    HoldButton* freshStart = nullptr;
    HoldGate* gate = nullptr;
    StateContainer* scope = nullptr;
    QWidget* appRoot = nullptr;
    int attempts = 0;
    bool alreadyOpen = false;
    bool folderNotWritable = false;
    bool damaged = false;
};

}  // namespace tinterra

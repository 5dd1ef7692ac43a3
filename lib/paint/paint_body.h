#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "canvas/sprites_provider.h"
#include "catalogue/catalogue_source.h"
#include "paint/paint_restore.h"
#include "paint/paint_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class AnalyticsSession;
class EffectsController;
class EffectsOverlay;
class GameplayCounters;
class GridCanvas;
class GridModel;
class LoadProblem;
class LocalClock;
class PaintController;
class PaintGestureLayer;
class PaletteBar;
class Router;
class SaveBanner;
class SaveThrottle;
class ScheduledCall;
class StateContainer;
class ToolsColumn;
class TopBar;
class ViewTransform;
struct PictureProgress;

// The painting itself, once the picture and the sprites are there: it owns the engine of this
// visit (controller, view, effects, grid model) and lays out the save banner, the top bar, the
// grid with the tools column beside it, the palette bar and the effects layer over everything.
// It decides when progress is saved, what happens when the picture is finished, and which keys
// work. A saved painting that does not fit the picture shows the restore problem instead, with
// "Start again".
class PaintBody : public QWidget {
    Q_OBJECT

public:
    // Opens the print options for a picture: the game's own sheet unless a test puts another.
    using PrintOptions =
        std::function<QCoro::Task<void>(QWidget* context, PicturePtr picture, QString id, bool finished)>;

    PaintBody(StateContainer& container, Router& router, FrameSource& frames, QString id, PicturePtr picture,
              SpritesPtr sprites, std::shared_ptr<AnalyticsSession> analytics, QWidget* parent = nullptr,
              PaintScreenStyle style = {});
    ~PaintBody() override;

    PrintOptions printOptions;

    const QString& pictureId() const { return id; }
    PaintController& controller() const { return *ctrl; }
    ViewTransform& view() const { return *viewTransform; }
    EffectsController& effects() const { return *effectsController; }
    const GridModel& model() const { return *gridModel; }

    bool completed() const { return isCompleted; }
    bool restoreFailed() const { return restoreError != nullptr; }
    const std::optional<RestoredView>& restoredView() const { return restored; }
    bool savePending() const;

    TopBar* topBar() const { return top; }
    ToolsColumn* toolsColumn() const { return tools; }
    PaletteBar* paletteBar() const { return palette; }
    SaveBanner* saveBanner() const { return banner; }
    PaintGestureLayer* gestureLayer() const { return gestures; }
    GridCanvas* gridCanvas() const { return canvas; }
    QWidget* gridArea() const { return area; }
    EffectsOverlay* effectsOverlay() const { return overlay; }
    // The restore problem while it shows, else none.
    LoadProblem* restoreProblem() const { return problem; }

    // The player's actions.
    void back();
    void find();
    void fit();
    QCoro::Task<void> print();
    void startAgain();
    // Saves the painting now, with the view; nothing while done or while a restore problem shows.
    void saveNow();
    // The application went to the background (anything but active) or came back.
    void lifecycleChanged(Qt::ApplicationState state);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void resumePlayTime();
    void uncover();
    friend QCoro::Task<void> runCompletion(QPointer<PaintBody> self);

    void buildPainting();
    void showRestoreProblem();
    void onControllerChanged();
    void applySettings();
    void measure();
    void layOutGrid();
    GameplayCounters& counts() const;
    std::optional<PictureProgress> snapshot() const;

    StateContainer& container;
    QPointer<StateContainer> liveContainer;
    Router& router;
    FrameSource& frames;
    LocalClock& clock;
    QString id;
    PicturePtr picture;
    SpritesPtr sprites;
    std::shared_ptr<AnalyticsSession> analytics;
    PaintScreenStyle look;

    std::unique_ptr<PaintController> ctrl;
    std::unique_ptr<ViewTransform> viewTransform;
    std::unique_ptr<EffectsController> effectsController;
    std::unique_ptr<GridModel> gridModel;
    std::unique_ptr<SaveThrottle> saveTimer;
    std::unique_ptr<ScheduledCall> finishCall;
    std::exception_ptr restoreError;
    std::optional<RestoredView> restored;
    bool isCompleted = false;
    bool inForeground = true;
    bool covered = false;     // a panel over the painting
    bool runStarted = false;  // false while a finished picture is only looked at

    QWidget* painting = nullptr;
    SaveBanner* banner = nullptr;
    TopBar* top = nullptr;
    QWidget* area = nullptr;
    PaintGestureLayer* gestures = nullptr;
    GridCanvas* canvas = nullptr;
    ToolsColumn* tools = nullptr;
    PaletteBar* palette = nullptr;
    EffectsOverlay* overlay = nullptr;
    LoadProblem* problem = nullptr;
    QPointer<QWidget> watchedWindow;
};

}  // namespace tinterra

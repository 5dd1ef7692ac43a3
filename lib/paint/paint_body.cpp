/*
 * Builds and runs one visit to a painting. The constructor restores saved progress into a
 * PaintController, falls back to a fresh controller and the restore problem when the record does
 * not fit, creates the view, effects and grid model around it, and then builds the widget tree or
 * the problem. Controller changes reach onControllerChanged, which either starts the completion
 * coroutine once or arms the save throttle, and saveNow writes a snapshot of the controller and
 * the view to the progress store. The play timer depends on four flags (runStarted, not done,
 * inForeground, not covered), and each handler that changes one calls resumePlayTime afterwards.
 */
#include "paint/paint_body.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "analytics/analytics_session.h"
#include "analytics/gameplay_counters.h"
#include "app/localizations_provider.h"
#include "app/router.h"
#include "archive/completed_artwork_providers.h"
#include "canvas/effects_controller.h"
#include "canvas/paint_gesture_layer.h"
#include "canvas/palette_bar.h"
#include "catalogue/daily_picture.h"
#include "controls/load_problem.h"
#include "export/print_options.h"
#include "game/grid_model.h"
#include "game/paint_controller.h"
#include "game/view_transform.h"
#include "paint/drop_failure.h"
#include "paint/grid_canvas.h"
#include "paint/paint_keys.h"
#include "paint/save_banner.h"
#include "paint/save_throttle.h"
#include "paint/score_pill.h"
#include "paint/tools_column.h"
#include "paint/top_bar.h"
#include "platform/errors.h"
#include "platform/state_container.h"
#include "state/current_day.h"
#include "state/day_key.h"
#include "state/progress_store.h"
#include "state/settings_store.h"

namespace tinterra {

// The finish: record it (also when the screen is left meanwhile, so no finished painting is
// lost), start archiving its image, let the finishing effects play, then show the complete
// screen in place of this one, unless the player has left by then.
QCoro::Task<void> runCompletion(QPointer<PaintBody> self) {
    // Everything the finish needs is copied out before the first co_await, because the widget can
    // be destroyed while the daily picture is awaited and self may then be null.
    QPointer<StateContainer> state = &self->container;
    const std::string id = self->id.toStdString();
    const PictureProgress finished = self->ctrl->toProgress();
    const int stars = self->ctrl->stars();
    const std::int64_t score = self->ctrl->score();
    const PicturePtr picture = self->picture;
    const std::string today = todayKey(self->clock.now().date());
    // Cancelled so that no throttled save fires while the coroutine waits; snapshot would return
    // nothing for a done controller anyway.
    self->saveTimer->cancel();

    // dailyId stays empty when the provider throws, so dailyId == id is false and the finish is
    // recorded as not daily.
    std::optional<std::string> dailyId;
    try {
        auto daily = state->future(dailyPictureProvider);
        const PictureMeta meta = co_await std::move(daily);
        dailyId = meta.id;
    } catch (...) {
        // No daily picture today: the finish is not a daily one.
    }
    // Recording needs only the state container, so a destroyed widget does not stop the finish
    // from being saved; only a destroyed container does.
    if (!state) co_return;
    if (self) self->effectsController->settleScore(score);
    state->read(progressProvider)->recordFinish(id, finished, dailyId == id, stars, today);
    std::shared_ptr<CompletedArtworkArchive> archive = state->read(completedArtworkProvider);
    dropFailure(archive, archive->save(picture, id));  // its failure shows through the archive

    // The scheduled call is held in finishCall, which the destructor resets, and the callback
    // checks self again before it replaces this route with the complete screen.
    if (!self) co_return;
    self->finishCall = self->clock.callAfter(self->look.finishPause, [self, id] {
        if (self) self->router.replace(routes::completePath(QString::fromStdString(id)));
    });
}

// liveContainer is a QPointer to the same container, so saveNow can tell when the container has
// been deleted even though container is a plain reference.
PaintBody::PaintBody(StateContainer& stateContainer, Router& appRouter, FrameSource& frameSource,
                     QString pictureId, PicturePtr loadedPicture, SpritesPtr loadedSprites,
                     std::shared_ptr<AnalyticsSession> session, QWidget* parent, PaintScreenStyle style)
    : QWidget(parent),
      container(stateContainer),
      liveContainer(&stateContainer),
      router(appRouter),
      frames(frameSource),
      clock(*stateContainer.read(localClockProvider)),
      id(std::move(pictureId)),
      picture(std::move(loadedPicture)),
      sprites(std::move(loadedSprites)),
      analytics(std::move(session)),
      look(std::move(style)) {
    printOptions = [this](QWidget* context, PicturePtr shown, QString shownId, bool finished) {
        return showPicturePrintOptions(context, container, frames, std::move(shown), std::move(shownId),
                                       finished);
    };
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = QWidget::palette();
    colours.setColor(QPalette::Window, look.background);
    setPalette(colours);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &PaintBody::lifecycleChanged);

    // Only a painting in progress comes back, with its view. A finished picture opened again
    // starts its new run with the first cell the child paints: looking at it runs no clock and
    // leaves the finished record as it is.
    const PictureProgress* saved = container.read(progressProvider)->state().of(id.toStdString());
    // Traced cases: with no saved record, record is null and the run starts at once; with an
    // in-progress record, it is restored and the run starts; with a finished or untouched record,
    // record is null but saved is not, so runStarted is false until the first real change.
    const PictureProgress* record = recordToRestore(saved);
    runStarted = record != nullptr || saved == nullptr;
    restored = restoredViewOf(record);
    // A FormatError means the saved record does not fit the picture. The error is kept for the
    // restore problem, the saved view is dropped, and a fresh controller is built so that the
    // engine below always exists.
    try {
        ctrl = std::make_unique<PaintController>(counts(), picture, record, frames.clock());
    } catch (const FormatError&) {
        restoreError = std::current_exception();
        restored.reset();
        ctrl = std::make_unique<PaintController>(counts(), picture, nullptr, frames.clock());
        counts().loadError();
    }
    // The picture must have at least one frame; the view is sized from the first frame's cells.
    const pixfmt::PixFrame& first = picture->frames.front();
    viewTransform = std::make_unique<ViewTransform>(first.width, first.height, frames);
    // The order matters: the effects controller takes the controller and the view, so it is made
    // after both.
    effectsController = std::make_unique<EffectsController>(frames, ctrl.get(), viewTransform.get());
    effectsController->setShownScore(ctrl->score());
    effectsController->setSparkle(container.read(settingsProvider)->state().sparkle);
    gridModel = std::make_unique<GridModel>(*picture, *ctrl);
    // The throttle calls saveNow once per saveDelay for a stream of changes armed by
    // onControllerChanged.
    saveTimer = std::make_unique<SaveThrottle>(clock, look.saveDelay, [this] { saveNow(); });
    connect(ctrl.get(), &PaintController::changed, this, &PaintBody::onControllerChanged);
    resumePlayTime();
    // The effects start ticking at once only when sparkle is on and some cells are already
    // painted.
    if (effectsController->sparkle() && ctrl->cellsDone() > 0) effectsController->ensureTicking();

    // The overlay is made before the painting or the problem, so both are created beneath it;
    // raise keeps it on top.
    overlay = new EffectsOverlay(*effectsController, sprites, this);
    if (restoreError) {
        showRestoreProblem();
    } else {
        buildPainting();
    }
    overlay->raise();
    container.listen(settingsProvider, this, [this](const auto&) { applySettings(); });
}

PaintBody::~PaintBody() {
    // The window outlives this widget, so its event filter must come off here.
    if (watchedWindow) watchedWindow->removeEventFilter(this);
    // Disconnected first so that pauseTimer and dispose below cannot reach onControllerChanged and
    // arm a save or start the completion.
    disconnect(ctrl.get(), nullptr, this, nullptr);
    // Leaving the screen keeps the painting where it is, view included.
    saveTimer->cancel();
    // Dropping the scheduled finish keeps it from routing after this widget is gone.
    finishCall.reset();
    ctrl->pauseTimer();
    saveNow();
    // The controls read the engine: they go first.
    delete painting;
    delete problem;
    delete overlay;
    effectsController->dispose();
    viewTransform->dispose();
    ctrl->dispose();
}

GameplayCounters& PaintBody::counts() const {
    return analytics->counts();
}

bool PaintBody::savePending() const {
    return saveTimer->pending();
}

void PaintBody::buildPainting() {
    painting = new QWidget(this);
    auto* column = new QVBoxLayout(painting);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    banner = new SaveBanner(container, painting);
    auto* bannerRow = new QHBoxLayout;
    // The margin comes from the default banner style, not from look.
    const int margin = SaveBannerStyle{}.margin;
    bannerRow->setContentsMargins(margin, margin, margin, 0);
    bannerRow->addWidget(banner);
    column->addLayout(bannerRow);

    top = new TopBar(
        container, frames, clock, *ctrl, [this] { back(); }, painting);
    column->addWidget(top);
    // The score pill follows the effects' shown score, which settleScore and the flying labels
    // drive, rather than the controller's score directly.
    connect(effectsController.get(), &EffectsController::shownScoreChanged, top->scorePill(),
            &ScorePill::setScore);
    connect(effectsController.get(), &EffectsController::scorePulsed, top->scorePill(),
            [this] { top->scorePill()->bump(); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    area = new QWidget(painting);
    area->installEventFilter(this);
    canvas = new GridCanvas(*ctrl, *viewTransform, *gridModel, *effectsController, sprites);
    gestures = new PaintGestureLayer(*ctrl, *viewTransform, counts(), clock, canvas, area);
    // A finished stroke or settled view is saved at once instead of waiting for the throttle.
    gestures->onStrokeEnd = [this] { saveNow(); };
    gestures->onViewSettled = [this] { saveNow(); };
    row->addWidget(area, 1);
    tools = new ToolsColumn(
        container, frames, *ctrl, [this] { find(); }, [this] { fit(); }, [this] { print(); }, painting);
    row->addWidget(tools);
    column->addLayout(row, 1);

    palette = new PaletteBar(*ctrl, frames, painting);
    palette->setLocalizations(container.read(localizationsProvider));
    // Chip positions arrive in global coordinates and are mapped into the overlay, which draws in
    // its own coordinates.
    palette->onChipBurst = [this](QPointF globalPos, QColor colour) {
        effectsController->burst(overlay->mapFromGlobal(globalPos), colour, 28, 220);
    };
    column->addWidget(palette);
    // The listener is tied to the palette, so it stops when the palette is deleted.
    container.listen(localizationsProvider, palette,
                     [this](const GameLocalizations& messages) { palette->setLocalizations(messages); });

    // The painting sits in no layout of this widget; resizeEvent keeps its geometry in step.
    painting->setGeometry(rect());
    painting->show();
    // Run here because canvas exists only from now on; before this, applySettings skips it.
    applySettings();
    // Deferred to the next event-loop pass so the layouts have placed the score pill and the
    // canvas before their positions are read.
    QTimer::singleShot(0, this, &PaintBody::measure);
}

void PaintBody::showRestoreProblem() {
    const GameLocalizations messages = container.read(localizationsProvider);
    problem = new LoadProblem(
        container, messages.text("paint_screen.this_saved_painting_could_not_be_restored"),
        [this] { startAgain(); }, [this] { router.go(QString::fromLatin1(routes::library)); },
        messages.text("paint_screen.start_again"), this);
    problem->setGeometry(rect());
    problem->show();
}

void PaintBody::startAgain() {
    // Only acts while the restore problem is up; the controller was already built fresh in the
    // constructor, so only the saved record needs resetting.
    if (!restoreError) return;
    counts().retry();
    container.read(progressProvider)->resetForReplay(id.toStdString());
    restoreError = nullptr;
    problem->hide();
    // deleteLater because this runs from the problem's own button.
    problem->deleteLater();
    problem = nullptr;
    buildPainting();
    // The new painting was created above the overlay, so the overlay is raised again.
    overlay->raise();
    setFocus();
}

void PaintBody::applySettings() {
    const Settings settings = container.read(settingsProvider)->state();
    effectsController->setSparkle(settings.sparkle);
    if (settings.sparkle) effectsController->ensureTicking();
    // canvas is null while the restore problem shows.
    if (canvas) canvas->setNumbers(settings.numbers);
}

void PaintBody::onControllerChanged() {
    if (ctrl->done()) {
        // changed can fire again after done, so isCompleted makes the completion run only once.
        if (isCompleted) return;
        isCompleted = true;
        runCompletion(QPointer<PaintBody>(this));
        return;
    }
    if (!runStarted) {
        // For a finished picture opened again, a change that leaves zero cells, zero mistakes and
        // bucketsLeft at 3 (selecting a colour, say) keeps it unstarted; painting one cell makes
        // cellsDone 1 and starts the run and its clock.
        if (ctrl->cellsDone() == 0 && ctrl->mistakes() == 0 && ctrl->bucketsLeft() == 3) return;
        runStarted = true;
        resumePlayTime();
    }
    saveTimer->arm();
}

std::optional<PictureProgress> PaintBody::snapshot() const {
    // Nothing is saved when done (runCompletion records the finish), after a restore error (the
    // record could not be read), or while unstarted (a finished record would be overwritten).
    if (ctrl->done() || restoreError || !runStarted) return std::nullopt;
    const QPointF offset = viewTransform->offset();
    return ctrl->toProgress(offset.x(), offset.y(), viewTransform->scale());
}

void PaintBody::saveNow() {
    // At the end of the run the state may go before the painting does.
    if (!liveContainer) return;
    const std::optional<PictureProgress> progress = snapshot();
    if (progress) container.read(progressProvider)->save(id.toStdString(), *progress);
}

void PaintBody::back() {
    counts().action(CountControl::back);
    saveNow();
    // Progress is saved before leaving; with nothing to pop, the library is opened.
    if (router.canPop()) {
        router.pop();
    } else {
        router.go(QString::fromLatin1(routes::library));
    }
}

void PaintBody::find() {
    const QPointF centre = viewTransform->viewportCentreCell();
    const std::optional<int> next = ctrl->findNext(centre.x(), centre.y());
    if (!next) return;
    const int width = ctrl->width();
    // Example: next = 37 with width 10 gives target (7.5, 3.5), the centre of column 7, row 3.
    const QPointF target(*next % width + 0.5, *next / width + 0.5);
    // Example: at scale 25 the view keeps 25 (at least 22); at scale 10 it zooms to 30.
    const double scale =
        viewTransform->scale() >= look.findKeepsScaleFrom ? viewTransform->scale() : look.findScale;
    viewTransform->zoomToCell(target, scale);
    effectsController->ensureTicking();
}

void PaintBody::fit() {
    viewTransform->fit();
}

QCoro::Task<void> PaintBody::print() {
    const PictureProgress* saved = container.read(progressProvider)->state().of(id.toStdString());
    // Finished is taken from the saved record, not from the controller.
    const bool finished = saved && saved->finished();
    GameplayCounters& counters = counts();
    // This coroutine keeps its own session after the await, so the counters stay valid even if
    // this widget is gone by then.
    std::shared_ptr<AnalyticsSession> session = analytics;  // keeps the counters while the options show
    QPointer<PaintBody> self(this);
    counters.action(CountControl::save);
    counters.pause("print", true);
    // Nobody paints while the options cover the painting: the play time waits too.
    covered = true;
    ctrl->pauseTimer();
    try {
        auto showing = printOptions(this, picture, id, finished);
        co_await std::move(showing);
    } catch (...) {
        session->counts().pause("print", false);
        if (self) self->uncover();
        throw;
    }
    session->counts().pause("print", false);
    if (self) self->uncover();
}

void PaintBody::uncover() {
    covered = false;
    resumePlayTime();
}

// The play time runs while the child can paint: in the foreground, with nothing over the painting.
void PaintBody::resumePlayTime() {
    if (runStarted && !ctrl->done() && inForeground && !covered) ctrl->startTimer();
}

void PaintBody::lifecycleChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        // The day may have changed while the game was away.
        container.read(currentDayProvider)->refresh();
        inForeground = true;
        resumePlayTime();
        return;
    }
    // Any state but active counts as background: the clock stops, the painting is saved and the
    // store is flushed.
    inForeground = false;
    ctrl->pauseTimer();
    saveNow();
    std::shared_ptr<ProgressStore> store = container.read(progressProvider);
    dropFailure(store, store->flush());
}

void PaintBody::keyPressEvent(QKeyEvent* event) {
    // Without the painting (the restore problem shows) no key is a painting key, and every key
    // goes to QWidget.
    const std::optional<PaintKey> key =
        painting ? paintKeyFor(event->key(), event->modifiers(), static_cast<int>(picture->palette.size()))
                 : std::nullopt;
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    switch (key->action) {
        case PaintKeyAction::selectColour:
            ctrl->select(key->colour);
            break;
        case PaintKeyAction::fit:
            fit();
            break;
        case PaintKeyAction::back:
            back();
            break;
        case PaintKeyAction::find:
            find();
            break;
        case PaintKeyAction::eraser:
            ctrl->setTool(Tool::eraser);
            break;
        case PaintKeyAction::brush:
            ctrl->setTool(Tool::brush);
            break;
        case PaintKeyAction::toggleNumbers:
            container.read(settingsProvider)->toggleNumbers();
            break;
        case PaintKeyAction::toggleSparkle:
            container.read(settingsProvider)->toggleSparkle();
            break;
    }
}

bool PaintBody::event(QEvent* event) {
    // Escape may be taken as a shortcut on its way; the painting wants it as a key.
    if (event->type() == QEvent::ShortcutOverride && painting) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to keyPressEvent
        // instead of firing a shortcut; this holds for every painting key, not only Escape.
        if (paintKeyFor(key->key(), key->modifiers(), static_cast<int>(picture->palette.size()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool PaintBody::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area && event->type() == QEvent::Resize) layOutGrid();
    // Closing the window ends the game: the painting is saved before the save file is written.
    if (watched == watchedWindow && event->type() == QEvent::Close) saveNow();
    return QWidget::eventFilter(watched, event);
}

void PaintBody::layOutGrid() {
    const QSize size = area->size();
    gestures->setGeometry(QRect(QPoint(0, 0), size));
    // With a restored view, the viewport takes its saved offset and scale; otherwise ViewTransform
    // chooses the view itself.
    if (restored) {
        viewTransform->setViewport(QSizeF(size), restored->offset, restored->scale);
    } else {
        viewTransform->setViewport(QSizeF(size));
    }
    QTimer::singleShot(0, this, &PaintBody::measure);
}

void PaintBody::measure() {
    // top and canvas exist only after buildPainting, so nothing is measured while the restore
    // problem shows.
    if (!top || !canvas) return;
    const ScorePill* score = top->scorePill();
    effectsController->setScoreTarget(
        score->mapTo(this, QPointF(score->rect().center()) + QPointF(0.5, 0.5)));
    effectsController->setGridOrigin(canvas->mapTo(this, QPointF(0, 0)));
}

void PaintBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // These children sit in no layout, so they are sized to fill this widget by hand.
    for (QWidget* each : std::initializer_list<QWidget*>{painting, problem, overlay})
        if (each) each->setGeometry(rect());
}

void PaintBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The painting's keys work while the focus is inside it.
    if (!focusWidget() || !isAncestorOf(focusWidget())) setFocus();
    // Installed after the app root's, so it runs first: the painting is in the save before the
    // app writes it on closing.
    if (window() != watchedWindow) {
        if (watchedWindow) watchedWindow->removeEventFilter(this);
        watchedWindow = window();
        watchedWindow->installEventFilter(this);
    }
    measure();
}

}  // namespace tinterra

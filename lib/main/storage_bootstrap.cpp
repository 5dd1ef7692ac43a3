#include "main/storage_bootstrap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_fonts.h"
#include "app/build_theme.h"
#include "app/filled_button.h"
#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "l10n/game_localizations.h"
#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"
#include "overlays/window_overlays.h"
#include "platform/assets_folder.h"
#include "platform/file_path.h"
#include "platform/owner_guard.h"
#include "platform/program_exit.h"
#include "platform/state_container.h"
#include "privacy/hold_button.h"
#include "privacy/hold_gate.h"
#include "state/app_storage.h"
#include "state/storage_io_error.h"
#include "state/storage_lock.h"
#include "state/storage_providers.h"

namespace tinterra {

namespace {

// The start-up page speaks the platform's language; the save (and the player's own choice of
// language in it) is not open yet.
GameLocalizations startupLocalizations() {
    return loadGameLocalizations(resolvePreferredLocales(preferredLocales()), filePathOf(gameAssetsFolder()));
}

// Whether the failure `error` is of the kind `Failure`.
template <typename Failure>
bool failedWith(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Failure&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Long enough to read the message before the second window goes.
constexpr int kAlreadyOpenMs = 5000;

}  // namespace

StorageBootstrap::StorageBootstrap(Opener opener, AppBuilder appBuilder, FrameSource& frameSource,
                                   QWidget* parent, std::vector<Override> overrides)
    : QWidget(parent),
      openStorage(std::move(opener)),
      frames(frameSource),
      buildApp(std::move(appBuilder)),
      containerOverrides(std::move(overrides)) {
    // The save goes before the loop ends: the game's own end, and Qt's aboutToQuit (which the
    // Windows host's own message loop never lets Qt say).
    whenProgramEnds(this, [this] { shutDown(); });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &StorageBootstrap::shutDown);
    using namespace theme;
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, colours::background);
    setPalette(background);

    pages = new QStackedLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    startPage = new QWidget(this);
    centre = new QVBoxLayout(startPage);
    centre->setContentsMargins(metrics::pageMargin, metrics::pageMargin, metrics::pageMargin,
                               metrics::pageMargin);
    centre->addStretch(1);
    spinner = new ProgressSpinner(frames, startPage);
    centre->addWidget(spinner, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    pages->addWidget(startPage);
    open();
}

// Whatever reads the container goes before it: the overlays the app opened over the window (a
// sheet's content reads it, and may reach into the app), then the app.
StorageBootstrap::~StorageBootstrap() {
    shutDown();
    delete scope;
}

// The screens go first (a painting saves as it leaves); then what they saved is written at once
// and the save folder let go, before the program waits for any other work, so that a copy
// started right after finds the folder free and the save whole.
void StorageBootstrap::shutDown() {
    discardOverlaysOf(window());
    delete appRoot;
    appRoot = nullptr;
    if (scope) scope->read(appStorageProvider)->closeAtExit();
}

void StorageBootstrap::buildFailurePanel() {
    using namespace theme;
    loadFontsFor(resolvePreferredLocales(preferredLocales()));  // the first text of the run
    failurePanel = new QWidget(startPage);
    auto* failure = new QVBoxLayout(failurePanel);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(metrics::messageButtonGap);
    message = new QLabel(failurePanel);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setFont(fontFor(text::bodyMedium));
    QPalette messageColours = message->palette();
    messageColours.setColor(QPalette::WindowText, text::bodyMedium.colour);
    message->setPalette(messageColours);
    failure->addWidget(message);
    retry = new FilledButton(QString(), failurePanel);
    failure->addWidget(retry, 0, Qt::AlignHCenter);
    if (startFresh) {
        // Behind the grown-ups' gate: a child holding buttons at random does not lose the save.
        freshStartPart = new QWidget(failurePanel);
        auto* fresh = new QVBoxLayout(freshStartPart);
        fresh->setContentsMargins(0, metrics::messageButtonGap, 0, 0);
        fresh->setSpacing(metrics::messageButtonGap / 2);
        grownUps = new TextBlock(text::bodySmall, Qt::AlignCenter);
        fresh->addWidget(grownUps);
        freshStart = new HoldButton;
        fresh->addWidget(freshStart, 0, Qt::AlignHCenter);
        failure->addWidget(freshStartPart);
        gate = new HoldGate(freshStart, holdClock, frames, this);
        connect(gate, &HoldGate::passed, this, &StorageBootstrap::startOver);
    }
    centre->insertWidget(centre->indexOf(spinner) + 1, failurePanel);
    connect(retry, &QAbstractButton::clicked, this, &StorageBootstrap::open);
    retranslate();
}

void StorageBootstrap::retranslate() {
    const GameLocalizations messages = startupLocalizations();
    setLayoutDirection(messages.rtl() ? Qt::RightToLeft : Qt::LeftToRight);
    message->setText(messages.text(alreadyOpen ? "main.tinterra_is_already_open"
                                   : folderNotWritable
                                       ? "main.the_game_s_folder_cannot_be_written_please_ask_a_grown_up"
                                       : "main.your_saved_paintings_could_not_be_opened_please_try_again"));
    retry->setText(messages.text("main.try_again"));
    retry->setAccessibleName(retry->text());
    retry->updateGeometry();
    if (freshStart) {
        grownUps->setText(messages.text("settings.for_grown_ups"));
        freshStart->setText(messages.text("main.start_with_a_new_save"));
        freshStart->setAccessibleName(freshStart->text());
    }
}

void StorageBootstrap::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange && failurePanel && current != Stage::opened) retranslate();
}

void StorageBootstrap::showStage(Stage stage) {
    current = stage;
    // The message and its button are made at the first failure: most launches never need them.
    if (stage == Stage::failed && !failurePanel) buildFailurePanel();
    spinner->setVisible(stage == Stage::opening);
    if (failurePanel) failurePanel->setVisible(stage == Stage::failed);
    if (freshStartPart) freshStartPart->setVisible(stage == Stage::failed && damaged && !alreadyOpen);
}

void StorageBootstrap::offerFreshStart(Opener startOver, std::shared_ptr<LocalClock> clock) {
    startFresh = std::move(startOver);
    holdClock = std::move(clock);
}

HoldButton* StorageBootstrap::freshStartButton() const {
    return freshStartPart && freshStartPart->isVisibleTo(this) && current == Stage::failed ? freshStart
                                                                                           : nullptr;
}

void StorageBootstrap::startOver() {
    if (current != Stage::failed || !damaged || !startFresh) return;
    attempt(startFresh);
}

void StorageBootstrap::open() {
    if (current == Stage::opened) return;
    attempt(openStorage);
}

void StorageBootstrap::attempt(Opener opener) {
    showStage(Stage::opening);
    const int thisAttempt = ++attempts;
    runGuarded(this, [thisAttempt, opener](QPointer<StorageBootstrap> self) -> GuardedTask {
        try {
            auto opening = opener();
            std::shared_ptr<AppStorage> storage = co_await std::move(opening);
            if (thisAttempt == self->attempts) self->handOver(std::move(storage));
        } catch (...) {
            if (thisAttempt != self->attempts) co_return;
            self->alreadyOpen = failedWith<StorageLockedError>(std::current_exception());
            self->folderNotWritable = failedWith<StorageNotWritableError>(std::current_exception());
            self->damaged = AppStorage::isDamagedSave(std::current_exception());
            self->showStage(Stage::failed);
            if (self->alreadyOpen) self->showAlreadyOpen();
        }
    });
}

// Another copy of the game holds the save: it says so and leaves without touching anything.
void StorageBootstrap::showAlreadyOpen() {
    retranslate();
    retry->hide();
    QTimer::singleShot(kAlreadyOpenMs, this, [] { endProgram(0); });
}

void StorageBootstrap::handOver(std::shared_ptr<AppStorage> storage) {
    current = Stage::opened;
    containerOverrides.push_back(appStorageProvider.overrideWithValue(std::move(storage)));
    scope = new StateContainer(std::move(containerOverrides), this);
    appRoot = buildApp(*scope);
    appRoot->setParent(this);
    pages->addWidget(appRoot);
    pages->setCurrentWidget(appRoot);
    pages->removeWidget(startPage);
    startPage->hide();
    startPage->deleteLater();
    spinner = nullptr;
    centre = nullptr;
    failurePanel = nullptr;
    message = nullptr;
    retry = nullptr;
    freshStartPart = nullptr;
    grownUps = nullptr;
    freshStart = nullptr;
    if (gate) gate->close();
}

}  // namespace tinterra

#include "main/storage_bootstrap.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/app_fonts.h"
#include "app/build_theme.h"
#include "app/filled_button.h"
#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "app/theme.h"
#include "l10n/game_localizations.h"
#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"
#include "overlays/window_overlays.h"
#include "platform/owner_guard.h"
#include "platform/state_container.h"
#include "state/storage_providers.h"

namespace tinterra {

namespace {

// The start-up page speaks the platform's language; the save (and the player's own choice of
// language in it) is not open yet.
GameLocalizations startupLocalizations() {
    return loadGameLocalizations(resolvePreferredLocales(preferredLocales()),
                                 appAssetsDirectory().toStdString());
}

}  // namespace

StorageBootstrap::StorageBootstrap(Opener opener, AppBuilder appBuilder, FrameSource& frames, QWidget* parent,
                                   std::vector<Override> overrides)
    : QWidget(parent),
      openStorage(std::move(opener)),
      buildApp(std::move(appBuilder)),
      containerOverrides(std::move(overrides)) {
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
    discardOverlaysOf(window());
    delete appRoot;
    delete scope;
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
    centre->insertWidget(centre->indexOf(spinner) + 1, failurePanel);
    connect(retry, &QAbstractButton::clicked, this, &StorageBootstrap::open);
    retranslate();
}

void StorageBootstrap::retranslate() {
    const GameLocalizations messages = startupLocalizations();
    setLayoutDirection(messages.rtl() ? Qt::RightToLeft : Qt::LeftToRight);
    message->setText(messages.text("main.your_saved_paintings_could_not_be_opened_please_try_again"));
    retry->setText(messages.text("main.try_again"));
    retry->setAccessibleName(retry->text());
    retry->updateGeometry();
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
}

void StorageBootstrap::open() {
    if (current == Stage::opened) return;
    showStage(Stage::opening);
    const int thisAttempt = ++attempt;
    runGuarded(this, [thisAttempt](QPointer<StorageBootstrap> self) -> GuardedTask {
        try {
            auto opening = self->openStorage();
            std::shared_ptr<AppStorage> storage = co_await std::move(opening);
            if (thisAttempt == self->attempt) self->handOver(std::move(storage));
        } catch (...) {
            if (thisAttempt == self->attempt) self->showStage(Stage::failed);
        }
    });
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
}

}  // namespace tinterra

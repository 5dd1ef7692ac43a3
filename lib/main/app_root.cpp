#include "main/app_root.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "analytics/analytics_providers.h"
#include "analytics/analytics_session.h"
#include "app/app_fonts.h"
#include "app/app_shell.h"
#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/router_view.h"
#include "app/theme.h"
#include "archive/completed_artwork_providers.h"
#include "canvas/sprites_provider.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/daily_picture.h"
#include "create/pending_photo.h"
#include "creations/creations.h"
#include "l10n/qt_translations.h"
#include "main/analytics_route.h"
#include "platform/owner_guard.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/current_day.h"
#include "state/progress_store.h"
#include "state/storage_providers.h"

namespace tinterra {

AppRoot::AppRoot(StateContainer& stateContainer, FrameSource& frames, QWidget* parent,
                 const QString& initialLocation)
    : QWidget(parent), container(stateContainer), appRouter(initialLocation) {
    // Started at launch and kept for the whole run, so that screens find them ready and see
    // every change: the catalogue, today's picture, the progress, the archive's catch-up and
    // the save's status. They start before the screens are built, so that the catalogue's
    // reading (on a worker) goes on meanwhile.
    container.listen(catalogueProvider, this, [this](const AsyncValue<CataloguePtr>& catalogue) {
        if (!catalogue.isLoading()) resumePainting();
    });
    container.listen(dailyPictureProvider, this, [](const auto&) {});
    container.listen(progressProvider, this, [](const auto&) {});
    container.listen(completedArtworkReconciliationProvider, this, [](const auto&) {});
    container.listen(storageErrorProvider, this, [](const StorageStatus&) {});
    // A delete of one of the player's pictures that a crash cut short is finished now.
    runGuarded(this, [](QPointer<AppRoot> self) -> GuardedTask {
        try {
            auto sweeping = sweepLeftoversOfDeletedCreations(self->container);
            co_await std::move(sweeping);
        } catch (const Error&) {
            // tried again at the next start
        }
    });
    analytics = container.read(analyticsProvider);

    // The game's fonts may still be on their way from the start-up worker: text waits for them.
    loadFontsFor(container.read(localizationsProvider).localeTag());
    // The number glyphs and effect shapes are drawn on a worker from launch, once the fonts are
    // in, and kept for the whole run.
    container.listen(spritesProvider, this, [](const auto&) {});
    view = new RouterView(appRouter, appPageBuilder(container, appRouter, frames), frames, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    applyLocalizations(container.read(localizationsProvider));
    container.listen(localizationsProvider, this,
                     [this](const GameLocalizations& messages) { applyLocalizations(messages); });

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { didChangeAppLifecycleState(lifecycleFromQt(state)); });
    setAcceptDrops(true);
    connect(&appRouter, &Router::changed, this, &AppRoot::followRoute);
    followRoute();
    holdPaintingForCatalogue();
}

// The first frame shows the Library with its rows, not an empty shell that is painted again a
// moment later: painting waits for the catalogue, which is read meanwhile, though never longer
// than a moment.
void AppRoot::holdPaintingForCatalogue() {
    if (!container.read(catalogueProvider).isLoading()) return;
    setUpdatesEnabled(false);
    QTimer::singleShot(theme::durations::catalogueWait, this, &AppRoot::resumePainting);
}

void AppRoot::resumePainting() {
    if (!updatesEnabled()) setUpdatesEnabled(true);
}

AppRoot::~AppRoot() {
    disconnect(qGuiApp, nullptr, this, nullptr);
    if (watchedWindow) watchedWindow->removeEventFilter(this);
    delete view;  // the pages read the router, a member: they go while it is there
}

void AppRoot::applyLocalizations(const GameLocalizations& messages) {
    loadFontsFor(messages.localeTag());
    const Qt::LayoutDirection direction = messages.rtl() ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    QFont font = QGuiApplication::font();
    font.setFamilies(fontFamiliesFor(messages.localeTag()));
    QGuiApplication::setFont(font);
    installQtTranslations(messages.localeTag());
    view->shell()->setTabLabels(
        {messages.text("shell.library"), messages.text("shell.daily"), messages.text("shell.gallery")});
}

void AppRoot::followRoute() {
    area = analyticsAreaFor(appRouter.location());
    analytics->area(area ? std::optional<std::string>(area->toStdString()) : std::nullopt);
}

void AppRoot::didChangeAppLifecycleState(AppLifecycleState state) {
    analytics->lifecycle(state == AppLifecycleState::resumed);
    if (state == AppLifecycleState::resumed) {
        // A day that began while the app was away, and pictures published meanwhile.
        container.read(currentDayProvider)->refresh();
        refreshCatalogue();
        return;
    }
    flushSave();
}

void AppRoot::refreshCatalogue() {
    // A failed refresh leaves the catalogue in use as it is.
    runGuarded(this, [](QPointer<AppRoot> self) -> GuardedTask {
        auto refreshing = self->container.read(catalogueSourceProvider)->refreshCatalogue();
        co_await std::move(refreshing);
        self->container.invalidate(catalogueProvider);
    });
}

void AppRoot::flushSave(std::function<void()> then) {
    runGuarded(this, [then](QPointer<AppRoot> self) -> GuardedTask {
        auto flushing = self->container.read(appStorageProvider)->flush();
        try {
            co_await std::move(flushing);
        } catch (const Error&) {
            // The storage keeps the failure in its status, where the screens show it.
        }
        if (then) then();
    });
}

void AppRoot::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void AppRoot::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void AppRoot::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = droppedFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    openCreateWith(container, appRouter, *path);
}

void AppRoot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (watchedWindow != window()) {
        if (watchedWindow) watchedWindow->removeEventFilter(this);
        watchedWindow = window();
        watchedWindow->installEventFilter(this);
    }
}

bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window ends the process: write what is pending first, then close for real.
    if (watched == watchedWindow && event->type() == QEvent::Close && !closing) {
        std::shared_ptr<AppStorage> storage = container.read(appStorageProvider);
        if (storage->savedRevision() != storage->revision()) {
            closing = true;
            event->ignore();
            QPointer<QWidget> window = watchedWindow;
            flushSave([window] {
                if (window) window->close();
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tinterra

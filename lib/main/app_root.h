#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/page_stack_view.h"
#include "app/router.h"
#include "l10n/game_localizations.h"
#include "main/app_lifecycle.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class AnalyticsSession;
class RouterView;
class StateContainer;

// The root of the game once the save is open: the router with the tab shell, the language and
// text direction of every page, the app's reactions to leaving and returning to the
// foreground (leaving writes what the save still holds back), and photos dropped on the window.
class AppRoot : public QWidget {
    Q_OBJECT

public:
    // The router starts at `initialLocation`; "/" (the default) and unknown paths show the Library.
    AppRoot(StateContainer& container, FrameSource& frames, QWidget* parent = nullptr,
            const QString& initialLocation = QStringLiteral("/"));
    ~AppRoot() override;

    Router& router() { return appRouter; }
    RouterView* routerView() const { return view; }
    // The counts area of the route shown now ("library", "daily", "gallery", "complete") or none.
    const std::optional<QString>& currentArea() const { return area; }

    void didChangeAppLifecycleState(AppLifecycleState state);

protected:
    // A photo file dropped anywhere on the window opens the create screen with it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLocalizations(const GameLocalizations& messages);
    void followRoute();
    void flushSave(std::function<void()> then = {});
    void refreshCatalogue();
    void holdPaintingForCatalogue();
    void resumePainting();

    StateContainer& container;
    std::shared_ptr<AnalyticsSession> analytics;
    Router appRouter;
    RouterView* view;
    std::optional<QString> area;
    QPointer<QWidget> watchedWindow;
    bool closing = false;
};

// Builds the pages of the game's routes.
PageBuilder appPageBuilder(StateContainer& container, Router& router, FrameSource& frames);

}  // namespace tinterra

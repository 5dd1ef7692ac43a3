#pragma once

#include <QWidget>
#include <vector>

#include "app/page_stack_view.h"
#include "app/router.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class AppShell;
class PageTransitionOverlay;

// Shows a Router: the tab shell, and above it the full-screen pages, which cover the tab bar
// and enter and leave with their route's transition. The view takes ownership of built pages.
class RouterView : public QWidget {
    Q_OBJECT

public:
    RouterView(Router& router, PageBuilder builder, FrameSource& frames, QWidget* parent = nullptr);
    ~RouterView() override;

    AppShell* shell() const { return appShell; }
    // The top full-screen page (its content, not the inset wrapper), or null.
    QWidget* topFullScreenPage() const;
    int fullScreenPageCount() const { return static_cast<int>(pages.size()); }
    bool transitionRunning() const { return ticker.isActive(); }
    // Ends a running transition at once, as if its time had passed.
    void finishTransition();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page {
        QString location;
        QWidget* wrapper;
        QWidget* content;
    };
    enum class Direction { entering, leaving };

    void syncFullScreen();
    void startTransition(const QPixmap& picture, PageTransition transition, Direction direction);
    void tick(std::chrono::microseconds elapsed);
    void deleteLeftPages();

    Router& router;
    PageBuilder build;
    FrameSource& frames;
    QWidget* shellWrapper;
    AppShell* appShell;
    std::vector<Page> pages;
    std::vector<QWidget*> leftPages;  // replaced pages, kept under the entering one until it is in
    PageTransitionOverlay* overlay;
    FrameTicker ticker;
    PageTransition running = PageTransition::none;
    Direction direction = Direction::entering;
    QWidget* enteringPage = nullptr;
};

}  // namespace tinterra

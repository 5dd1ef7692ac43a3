#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "app/page_stack_view.h"
#include "app/router.h"
#include "platform/frame_ticker.h"

class QStackedLayout;

namespace tinterra {

class TabBar;

// The tab shell: the selected branch's page stack above the tab bar. Each branch keeps its own
// stack, built when first shown and kept while another tab is selected.
class AppShell : public QWidget {
    Q_OBJECT

public:
    AppShell(Router& router, PageBuilder builder, FrameSource& frames, QWidget* parent = nullptr);

    void setTabLabels(const std::array<QString, Router::branchCount>& labels);

    // The view of a branch, or null while it has never been shown.
    PageStackView* branchView(int branch) const { return branches.at(branch); }
    TabBar* tabBar() const { return bar; }

    // What tapping tab `index` does: switch branch; tapping the current tab resets its branch.
    void tapTab(int index);

private:
    void syncFromRouter(bool animate);

    Router& router;
    PageBuilder build;
    QStackedLayout* body;
    TabBar* bar;
    std::array<PageStackView*, Router::branchCount> branches{};
};

}  // namespace tinterra

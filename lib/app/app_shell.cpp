/*
 * Builds the tab shell and keeps it in step with the Router. A tab tap asks the router for a
 * branch, and the router's changed signal calls syncFromRouter. That method creates the current
 * branch's PageStackView on first use, syncs every built branch to its router stack, then shows
 * the current branch and selects its tab.
 */
#include "app/app_shell.h"

#include <QPalette>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/tab_bar.h"
#include "app/theme.h"

namespace tinterra {

AppShell::AppShell(Router& appRouter, PageBuilder builder, FrameSource& frames, QWidget* parent)
    : QWidget(parent), router(appRouter), build(std::move(builder)) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, theme::colours::background);
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bodyHolder = new QWidget(this);
    body = new QStackedLayout(bodyHolder);
    body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bodyHolder, 1);
    bar = new TabBar(frames, this);
    column->addWidget(bar);
    connect(bar, &TabBar::tabTapped, this, &AppShell::tapTab);
    connect(&router, &Router::changed, this, [this] { syncFromRouter(true); });
    // The first sync runs without animation, so the starting tab appears selected at once.
    syncFromRouter(false);
}

void AppShell::setTabLabels(const std::array<QString, Router::branchCount>& labels) {
    bar->setLabels(labels);
}

void AppShell::tapTab(int index) {
    // The second argument tells the router whether the tapped tab is already the current branch.
    router.goBranch(index, index == router.currentBranch());
}

void AppShell::syncFromRouter(bool animate) {
    const int current = router.currentBranch();
    if (!branches[current]) {
        branches[current] = new PageStackView(build);
        body->addWidget(branches[current]);
    }
    for (int branch = 0; branch < Router::branchCount; ++branch) {
        // Hidden branches are synced too, so their stacks follow router changes made while they
        // were not shown.
        if (branches[branch]) branches[branch]->sync(router.branchStack(branch));
    }
    body->setCurrentWidget(branches[current]);
    bar->setSelected(current, animate);
}

}  // namespace tinterra

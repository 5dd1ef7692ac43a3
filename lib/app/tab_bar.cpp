/*
 * Lays out three ShellTabs in one row and forwards their clicks as tabTapped with the tab's index,
 * leaving selection to setSelected. All tabs share the height of the tallest one, which is
 * refitted whenever the labels or the width change.
 */
#include "app/tab_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/shell_tab.h"
#include "app/theme.h"

namespace tinterra {

namespace {

constexpr std::array<char16_t, TabBar::tabCount> tabIcons{theme::icons::gridView, theme::icons::today,
                                                          theme::icons::collections};

}  // namespace

TabBar::TabBar(FrameSource& frames, QWidget* parent) : QWidget(parent) {
    using namespace theme::metrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(tabBarPaddingSide, tabBarPaddingTop, tabBarPaddingSide, tabBarPaddingBottom);
    row->setSpacing(0);
    for (int index = 0; index < tabCount; ++index) {
        tabs[index] = new ShellTab(tabIcons[index], frames, this);
        // A stretch of 1 for each makes the tabs equally wide; AlignTop keeps each tab's content
        // at its top.
        row->addWidget(tabs[index], 1, Qt::AlignTop);
        connect(tabs[index], &QAbstractButton::clicked, this, [this, index] { emit tabTapped(index); });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
}

void TabBar::setLabels(const std::array<QString, tabCount>& labels) {
    for (int index = 0; index < tabCount; ++index) tabs[index]->setLabel(labels[index]);
    fitHeight();
}

void TabBar::setSelected(int index, bool animate) {
    // An index outside 0 to 2 deselects every tab.
    for (int i = 0; i < tabCount; ++i) tabs[i]->setSelected(i == index, animate);
}

void TabBar::fitHeight() {
    int content = 0;
    // contentHeight depends on width, so a narrower bar can wrap a label onto more lines and make
    // every tab taller.
    for (ShellTab* tab : tabs) content = std::max(content, tab->contentHeight());
    for (ShellTab* tab : tabs) tab->setFixedHeight(content);
    setFixedHeight(content + theme::metrics::tabBarPaddingTop + theme::metrics::tabBarPaddingBottom);
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::colours::bar);
    painter.fillRect(QRect(0, 0, width(), 1), theme::colours::tabBarBorder);
}

}  // namespace tinterra

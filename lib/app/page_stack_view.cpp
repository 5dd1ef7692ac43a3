/*
 * Keeps one page widget per route entry. Pages are reused while the locations match from the
 * bottom of the stack, and the rest are built with the supplied builder.
 */
#include "app/page_stack_view.h"

#include <QStackedLayout>

namespace tinterra {

PageStackView::PageStackView(PageBuilder builder, QWidget* parent)
    : QWidget(parent), build(std::move(builder)), stackLayout(new QStackedLayout(this)) {
    stackLayout->setContentsMargins(0, 0, 0, 0);
}

void PageStackView::sync(const std::vector<RouteMatch>& stack) {
    size_t kept = 0;
    while (kept < pages.size() && kept < stack.size() && pages[kept].location == stack[kept].location) ++kept;
    while (pages.size() > kept) {
        QWidget* gone = pages.back().widget;
        pages.pop_back();
        stackLayout->removeWidget(gone);
        gone->deleteLater();
        // deleteLater frees the widget only once control returns to the event loop; hiding it
        // stops it from showing until then.
        gone->hide();
    }
    for (size_t index = kept; index < stack.size(); ++index) {
        QWidget* page = build(stack[index]);
        stackLayout->addWidget(page);
        pages.push_back({stack[index].location, page});
    }
    if (!pages.empty()) stackLayout->setCurrentWidget(pages.back().widget);
}

}  // namespace tinterra

#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "app/router.h"

class QStackedLayout;

namespace tinterra {

// Builds the page of a route; the view takes ownership.
using PageBuilder = std::function<QWidget*(const RouteMatch&)>;

// One page stack of a tab branch: holds a page per entry of the stack and shows the top one.
// A page is identified by its place and location, so it survives as long as its entry does and
// a new location (another id) builds a new page.
class PageStackView : public QWidget {
    Q_OBJECT

public:
    PageStackView(PageBuilder builder, QWidget* parent = nullptr);

    void sync(const std::vector<RouteMatch>& stack);

    QWidget* topPage() const { return pages.empty() ? nullptr : pages.back().widget; }
    int pageCount() const { return static_cast<int>(pages.size()); }

private:
    struct Page {
        QString location;
        QWidget* widget;
    };

    PageBuilder build;
    QStackedLayout* stackLayout;
    std::vector<Page> pages;
};

}  // namespace tinterra

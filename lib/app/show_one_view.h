#pragma once

#include <QWidget>
#include <initializer_list>

namespace tinterra {

// A screen that shows one of its views at a time (loading, problem, content): shows `shown`
// and hides the others. A `centred` view keeps its own size in the middle of `screen`; any
// other fills it.
inline void showOneView(QWidget& screen, std::initializer_list<QWidget*> views, QWidget* shown,
                        QWidget* centred) {
    for (QWidget* each : views)
        if (each) each->setVisible(each == shown);
    if (!shown) return;
    if (shown == centred) {
        shown->resize(shown->sizeHint());
        shown->move(screen.rect().center() - QPoint(shown->width() / 2, shown->height() / 2));
    } else {
        shown->setGeometry(screen.rect());
    }
}

}  // namespace tinterra

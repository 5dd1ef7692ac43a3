/*
 * Puts a route's content in a margin-free vertical layout whose top margin is the platform inset:
 * the title-bar inset on macOS and zero elsewhere.
 */
#include "app/native_window_insets.h"

#include <QVBoxLayout>

#include "app/theme.h"

namespace tinterra {

NativeWindowInsets::NativeWindowInsets(QWidget* child, QWidget* parent) : QWidget(parent), content(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, topInset(), 0, 0);
    layout->addWidget(child);
}

int NativeWindowInsets::topInset() {
#ifdef Q_OS_MACOS
    return theme::metrics::macTitleBarInset;
#else
    return 0;
#endif
}

}  // namespace tinterra

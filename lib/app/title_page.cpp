/*
 * Paints the title alone, in the large headline style on the page background, and runs a callback
 * once after the first paint.
 */
#include "app/title_page.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/theme.h"

namespace tinterra {

TitlePage::TitlePage(const QString& title, QWidget* parent) : QWidget(parent) {
    setTitle(title);
}

void TitlePage::setTitle(const QString& title) {
    titleText = title;
    setAccessibleName(title);
    update();
}

void TitlePage::paintEvent(QPaintEvent*) {
    using namespace theme;
    {
        QPainter painter(this);
        painter.fillRect(rect(), colours::background);
        painter.setPen(colours::lightText);
        painter.setFont(fontFor(text::headlineLarge));
        painter.setLayoutDirection(layoutDirection());
        const QRect box = rect().adjusted(metrics::pageMargin, metrics::pageMargin, -metrics::pageMargin, 0);
        painter.drawText(box, Qt::AlignTop | Qt::AlignLeading | Qt::TextSingleLine, titleText);
    }
    // The painter's scope closes first, so painting is finished before the callback runs;
    // std::exchange empties firstPaint before the call, so later paints skip it.
    if (firstPaint) std::exchange(firstPaint, nullptr)();
}

}  // namespace tinterra

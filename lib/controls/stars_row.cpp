/*
 * Draws a fixed-size row of star glyphs from the icon font, with the first `earned` in the earned
 * colour and the rest empty, and keeps the widget's accessible name stating that count in the
 * current language. The constructor subscribes to the localizations provider, so the name is
 * rebuilt on every language change. setCount rebuilds the name and repaints. The size hint and the
 * painting share one cell width: a star plus a gap on each side.
 */
#include "controls/stars_row.h"

#include <QPainter>
#include <cmath>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "platform/state_container.h"

namespace tinterra {

StarsRow::StarsRow(StateContainer& stateContainer, int count, qreal starSize, QWidget* parent)
    : QWidget(parent), container(stateContainer), earned(count), starPixels(starSize) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    container.listen(localizationsProvider, this,
                     [this](const GameLocalizations&) { updateAccessibleName(); });
    // The name is set once here as well, so it is right before any language change arrives.
    updateAccessibleName();
}

void StarsRow::setCount(int count) {
    // An unchanged count skips the name rebuild and the repaint.
    if (count == earned) return;
    earned = count;
    updateAccessibleName();
    update();
}

void StarsRow::updateAccessibleName() {
    const GameLocalizations messages = container.read(localizationsProvider);
    setAccessibleName(messages.text("common.stars_a11y", {{QStringLiteral("count"), earned}}, earned));
}

QSize StarsRow::sizeHint() const {
    const qreal cell = starPixels + 2 * theme::controls::starGap;
    // Each star takes a cell of its size plus a gap on both sides; with a 24-pixel star and a gap
    // of 2 the hint is ceil(3 × 28) = 84 wide and 24 high.
    return {static_cast<int>(std::ceil(cell * starCount)), static_cast<int>(std::ceil(starPixels))};
}

void StarsRow::paintEvent(QPaintEvent*) {
    using namespace theme::controls;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(iconFont(static_cast<int>(std::lround(starPixels))));
    const qreal cell = starPixels + 2 * starGap;
    // Stars are centred vertically when the widget is taller than one star.
    const qreal top = (height() - starPixels) / 2;
    for (int star = 0; star < starCount; ++star) {
        // Stars fill from the reading start: from the right in right-to-left languages.
        const int slot = layoutDirection() == Qt::RightToLeft ? starCount - 1 - star : star;
        // A star sits one gap in from its cell's leading edge, so with cell 28 and gap 2, slot 1
        // starts at x = 30.
        const QRectF box(slot * cell + starGap, top, starPixels, starPixels);
        // A count above starCount paints all three as earned; zero or less paints none.
        painter.setPen(star < earned ? starEarned : starEmpty);
        painter.drawText(box, Qt::AlignCenter, QString(QChar(starIcon)));
    }
}

}  // namespace tinterra

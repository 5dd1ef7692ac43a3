/*
 * Draws a round icon button that opens the language list in a modal sheet. Its tooltip and
 * accessible name stay in step with the localizations in the state container. A click builds a new
 * LanguageList and passes it to showModalSheet along with the frame source. The QPointer to that
 * list lets a repeated click find the sheet still open.
 */
#include "language/language_button.h"

#include <QPainter>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "language/language_list.h"
#include "language/language_row.h"
#include "overlays/modal_sheet.h"

namespace tinterra {

LanguageButton::LanguageButton(StateContainer& stateContainer, FrameSource& frameSource, QWidget* parent)
    : QAbstractButton(parent), container(stateContainer), frames(frameSource) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Fixed to the size hint so that layouts never stretch the circle.
    setFixedSize(sizeHint());
    const auto relabel = [this](const GameLocalizations& messages) {
        const QString name = messages.text("common.language");
        setToolTip(name);
        setAccessibleName(name);
    };
    // The button is labelled once from the current value, then again on each change the container
    // reports while it exists.
    relabel(container.read(localizationsProvider));
    container.listen(localizationsProvider, this, relabel);
    connect(this, &QAbstractButton::clicked, this, &LanguageButton::showList);
}

QSize LanguageButton::sizeHint() const {
    return {theme::metrics::iconButtonSize, theme::metrics::iconButtonSize};
}

void LanguageButton::showList() {
    // Once the list is destroyed, the QPointer is null and no overlay is looked up.
    const ModalOverlay* open = list ? ModalOverlay::of(list) : nullptr;
    // A second click while the sheet is open does nothing. A click while the sheet is closing
    // builds a new list and sheet.
    if (open && !open->isDismissing()) return;
    list = new LanguageList(container);
    // The long list of languages leaves the top of the window in sight.
    showModalSheet(this, frames, list, list->currentRow(), theme::metrics::sheetMaxWidth,
                   theme::metrics::sheetMaxHeightFraction);
}

void LanguageButton::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset 2 px on each side, so the antialiased circle and the 2 px focus ring stay inside the
    // widget.
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? colours::pressedInk : colours::hoverInk);
        painter.drawEllipse(circle);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours::lightText, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset one more pixel so that its 2 px pen falls inside the circle's edge.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
    painter.setPen(colours::lightText);
    painter.setFont(iconFont(metrics::iconButtonGlyph));
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(icons::language)));
}

}  // namespace tinterra

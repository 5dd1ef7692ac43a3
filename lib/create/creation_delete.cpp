/*
 * Draws the round delete badge that sits on a creation's tile and builds the dialog that confirms
 * deleting it. The badge is a QAbstractButton painted by hand: hover is tracked through enter and
 * leave events and shares one highlight with the pressed and focused states. askToDeleteCreation
 * assembles the dialog's text and its two buttons, hands them to showModalDialog, and wires
 * "Delete" to dismiss the dialog and then start deleteCreation as a task guarded by the anchor's
 * window.
 */
#include "create/creation_delete.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "creations/creations.h"
#include "overlays/modal_dialog.h"
#include "overlays/text_button.h"
#include "platform/owner_guard.h"
#include "platform/state_container.h"

namespace tinterra {

DeleteBadge::DeleteBadge(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Sized at once, so the badge is already square before placeOnCard sets its geometry.
    resize(sizeHint());
}

QSize DeleteBadge::sizeHint() const {
    return {style.size, style.size};
}

void DeleteBadge::placeOnCard(int cardSide) {
    // In right-to-left layouts the corner at the end of reading is the left one. For example, on a
    // card 200 wide with size 30 and margin 6, x is 164 left-to-right and 6 right-to-left.
    const int x = layoutDirection() == Qt::RightToLeft ? style.margin : cardSide - style.margin - style.size;
    setGeometry(x, style.margin, style.size, style.size);
    // Raised so that the badge paints above the card's other children, including any added after
    // it.
    raise();
}

void DeleteBadge::enterEvent(QEnterEvent* event) {
    hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeleteBadge::leaveEvent(QEvent* event) {
    hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DeleteBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Hover, press and keyboard focus all use the same highlight fill, so tabbing onto the badge
    // shows as plainly as pointing at it.
    painter.setBrush(hovered || isDown() || hasFocus() ? style.hoverFill : style.fill);
    painter.drawEllipse(rect());
    painter.setFont(iconFont(style.icon));
    painter.setPen(style.iconColour);
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(create_icons::remove)));
}

ModalDialog* askToDeleteCreation(QWidget* anchor, StateContainer& container, FrameSource& frames,
                                 std::string id) {
    // Without an anchor there is no window to show the dialog over, so nothing is shown and the
    // caller gets null.
    if (!anchor) return nullptr;
    const GameLocalizations messages = container.read(localizationsProvider);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::metrics::dialogTitleGap);
    auto* title = new TextBlock(theme::text::headlineMedium);
    title->setText(messages.text("library_screen.delete_this_picture"));
    auto* body = new TextBlock(theme::text::bodyMedium);
    body->setText(messages.text("library_screen.it_and_its_painting_will_be_gone_for_good"));
    column->addWidget(title);
    column->addWidget(body);

    auto* footer = new QWidget;
    auto* actions = new QHBoxLayout(footer);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    auto* keep = new TextButton(messages.text("library_screen.keep_it"), 0, theme::colours::lightText);
    auto* remove = new TextButton(messages.text("library_screen.delete"), 0, theme::colours::coral);
    keep->setObjectName(QStringLiteral("keep"));
    remove->setObjectName(QStringLiteral("delete"));
    actions->addWidget(keep);
    actions->addWidget(remove);

    ModalDialog* dialog = showModalDialog(anchor, frames, content, footer, keep);
    QObject::connect(keep, &QAbstractButton::clicked, dialog, &ModalOverlay::dismiss);
    // The dialog is the context object, so this connection ends when the dialog goes. The id is
    // captured by value, so it stays valid after the caller returns.
    QObject::connect(remove, &QAbstractButton::clicked, dialog,
                     [dialog, &container, id, host = anchor->window()] {
                         // The dialog is dismissed before the delete starts, so it closes whatever
                         // the delete then does.
                         dialog->dismiss();
                         // The catalogue stops showing it once it is gone; a failed delete leaves the tile.
                         runGuarded(host, [&container, id](QPointer<QWidget>) -> GuardedTask {
                             auto deleting = deleteCreation(container, id);
                             co_await std::move(deleting);
                         });
                     });
    return dialog;
}

}  // namespace tinterra

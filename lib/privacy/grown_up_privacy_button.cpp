/*
 * A fixed-size text button with a lock icon whose label is read from the container's localizations
 * and rewritten whenever the listener receives new ones. Clicking it opens the privacy dialog over
 * the window, and the button keeps a guarded pointer to that dialog's content.
 */
#include "privacy/grown_up_privacy_button.h"

#include <QPainter>

#include "app/localizations_provider.h"
#include "overlays/modal_overlay.h"
#include "overlays/text_button.h"
#include "privacy/privacy_dialog.h"

namespace tinterra {

GrownUpPrivacyButton::GrownUpPrivacyButton(StateContainer& stateContainer, FrameSource& frameSource,
                                           QWidget* parent)
    : QAbstractButton(parent), container(stateContainer), frames(frameSource) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read the label now; the listener below rewrites it each time it receives localizations.
    setText(container.read(localizationsProvider).text("settings.for_grown_ups"));
    container.listen(localizationsProvider, this, [this](const GameLocalizations& messages) {
        setText(messages.text("settings.for_grown_ups"));
    });
    connect(this, &QAbstractButton::clicked, this, &GrownUpPrivacyButton::showDialog);
}

QSize GrownUpPrivacyButton::sizeHint() const {
    return textButtonSize(theme::icons::lock, text());
}

void GrownUpPrivacyButton::showDialog() {
    // One dialog at a time, even if a second press slips through while it animates in.
    const ModalOverlay* open = dialog ? ModalOverlay::of(dialog) : nullptr;
    // An open dialog that is not dismissing blocks a new one. A dialog that is dismissing, or
    // whose content is already gone (the QPointer is then null), is replaced by a fresh dialog.
    if (open && !open->isDismissing()) return;
    dialog = PrivacyDialog::open(this, container, frames);
}

void GrownUpPrivacyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTextButton(painter, rect(),
                    {theme::icons::lock, text(), theme::colours::lightText, isDown(), underMouse(),
                     hasFocus(), layoutDirection()});
}

}  // namespace tinterra

/*
 * Builds the grown-ups dialog content: a title, a locked part holding only the hold button, and a
 * hidden unlocked part with the summary, policy link and selectable address. A separate action row
 * is handed to the modal as its footer. When the HoldGate on the hold button emits passed,
 * unlock() swaps the two parts, relabels the action and moves focus. open() builds the content
 * from values read from the container and wires the modal's dismissal to close(), which closes the
 * gate so a hold still running cannot unlock.
 */
#include "privacy/privacy_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "overlays/modal_dialog.h"
#include "overlays/snack_bar.h"
#include "overlays/text_button.h"
#include "privacy/hold_button.h"
#include "privacy/hold_gate.h"
#include "state/current_day.h"

namespace tinterra {

// Initialization follows declaration order, so policyAddress is set before urlText is built from
// it, and holdControl exists before the gate is given it.
PrivacyDialog::PrivacyDialog(StateContainer& stateContainer, UrlOpener urlOpener, QString policy,
                             std::shared_ptr<LocalClock> holdClock, FrameSource& frameSource, QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      frames(frameSource),
      opener(std::move(urlOpener)),
      policyAddress(std::move(policy)),
      title(new TextBlock(theme::text::headlineMedium)),
      lockedPart(new QWidget),
      holdControl(new HoldButton),
      unlockedPart(new QWidget),
      summary(new TextBlock(theme::text::bodyMedium)),
      policyLink(new TextButton({}, theme::icons::openInNew)),
      urlText(new QLabel(policyAddress)),
      actions(new QWidget),
      action(new TextButton),
      gate(new HoldGate(holdControl, std::move(holdClock), frames, this)) {
    using namespace theme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(metrics::dialogTitleGap);

    auto* lockedLayout = new QHBoxLayout(lockedPart);
    lockedLayout->setContentsMargins(0, 0, 0, 0);
    lockedLayout->addWidget(holdControl, 0, Qt::AlignCenter);
    layout->addWidget(lockedPart);

    auto* unlockedLayout = new QVBoxLayout(unlockedPart);
    unlockedLayout->setContentsMargins(0, 0, 0, 0);
    unlockedLayout->setSpacing(0);
    unlockedLayout->addWidget(summary);
    unlockedLayout->addSpacing(metrics::privacySummaryGap);
    unlockedLayout->addWidget(policyLink, 0, Qt::AlignLeading);
    urlText->setWordWrap(true);
    urlText->setTextFormat(Qt::PlainText);
    urlText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    urlText->setFont(fontFor(text::bodySmall));
    QPalette urlPalette = urlText->palette();
    urlPalette.setColor(QPalette::WindowText, text::bodySmall.colour);
    urlText->setPalette(urlPalette);
    urlText->setContentsMargins(metrics::textButtonPadding, 0, metrics::textButtonPadding, 0);
    unlockedLayout->addWidget(urlText);
    // Aligned for the current direction; changeEvent aligns it again when the layout direction
    // changes.
    alignAddress();
    // Without an address there is nothing to link to: the summary says it all.
    policyLink->setVisible(!policyAddress.isEmpty());
    urlText->setVisible(!policyAddress.isEmpty());
    // Each dialog starts locked; the unlocked part stays hidden until unlock() runs.
    unlockedPart->hide();
    layout->addWidget(unlockedPart);

    // The actions row is never added to this widget's layout; it reaches the modal's frame through
    // footer().
    auto* actionLayout = new QHBoxLayout(actions);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addStretch(1);
    actionLayout->addWidget(action);

    connect(gate, &HoldGate::passed, this, &PrivacyDialog::unlock);
    connect(policyLink, &QAbstractButton::clicked, this, &PrivacyDialog::openPolicy);

    relabel(container.read(localizationsProvider));
    container.listen(localizationsProvider, this,
                     [this](const GameLocalizations& messages) { relabel(messages); });
}

PrivacyDialog::~PrivacyDialog() {
    // The actions belong to the dialog's frame once shown; before that, to this content.
    if (actions && !actions->parent()) delete actions;
}

PrivacyDialog* PrivacyDialog::open(QWidget* anchor, StateContainer& container, FrameSource& frames) {
    // Without an anchor nothing is created and null is returned.
    if (!anchor) return nullptr;
    auto* content = new PrivacyDialog(container, container.read(urlOpenerProvider),
                                      container.read(privacyPolicyAddressProvider),
                                      container.read(localClockProvider), frames);
    ModalDialog* dialog = showModalDialog(anchor, frames, content, content->footer(), content->holdButton());
    // Dismissal closes the gate, so a hold still running can no longer pass.
    connect(dialog, &ModalOverlay::dismissed, content, &PrivacyDialog::close);
    // The action button dismisses the modal in both states, as Close and as Done.
    connect(content->actionButton(), &QAbstractButton::clicked, dialog, &ModalOverlay::dismiss);
    return content;
}

void PrivacyDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) alignAddress();
}

void PrivacyDialog::alignAddress() {
    // The address reads left to right in every language but starts where the other texts do;
    // the label would otherwise align it by its own (Latin) direction.
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute keeps Left and Right literal instead of mirroring them, so Right really means
    // the right edge in right-to-left layouts.
    urlText->setAlignment(start | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void PrivacyDialog::relabel(const GameLocalizations& messages) {
    title->setText(messages.text("settings.for_grown_ups"));
    holdControl->setText(messages.text("settings.hold_for_grown_ups"));
    summary->setText(messages.text("settings.privacy_summary"));
    policyLink->setText(messages.text("settings.privacy_policy"));
    // The action label depends on the lock state, which is why unlock() calls relabel again.
    action->setText(messages.text(unlocked ? "settings.done" : "settings.close"));
}

void PrivacyDialog::start() {
    // This guard covers only calls made through the dialog; the button's own signals reach the
    // gate directly.
    if (!unlocked) gate->start();
}

void PrivacyDialog::cancel() {
    gate->cancel();
}

bool PrivacyDialog::isHolding() const {
    return gate->isHolding();
}

void PrivacyDialog::unlock() {
    unlocked = true;
    unlockedPart->show();
    lockedPart->hide();
    relabel(container.read(localizationsProvider));
    if (policyAddress.isEmpty()) {
        // The focused hold button has just been hidden, so focus moves to the policy link when
        // there is one, otherwise to the action button.
        action->setFocus(Qt::OtherFocusReason);
    } else {
        policyLink->setFocus(Qt::OtherFocusReason);
    }
    emit unlockedChanged(true);
}

void PrivacyDialog::close() {
    gate->close();
}

void PrivacyDialog::openPolicy() {
    bool opened = false;
    try {
        // A missing opener counts as a failure, and so does one that answers false or throws; in
        // each of these cases the address is shown in a snack bar instead.
        opened = opener && opener(QUrl(policyAddress));
    } catch (...) {
        opened = false;  // an opener that throws failed like one that answers false
    }
    // A grown-up can still type the address elsewhere.
    if (!opened) showSnackBar(this, frames, policyAddress);
}

}  // namespace tinterra

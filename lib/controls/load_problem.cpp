/*
 * Lays out the load-failure screen as a vertical column inside a frameless scroll area. Stretches
 * above and below centre the column when there is room, and it scrolls when there is not. The
 * message is fixed at construction, while the hint, the retry label and the back label are set by
 * applyTexts and set again whenever the localizations change.
 */
#include "controls/load_problem.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "controls/big_button.h"
#include "controls/icon_glyph.h"
#include "controls/pill.h"
#include "platform/state_container.h"

namespace tinterra {

LoadProblem::LoadProblem(StateContainer& stateContainer, const QString& message,
                         std::function<void()> onRetry, std::function<void()> onBack,
                         std::optional<QString> label, QWidget* parent)
    : QWidget(parent), container(stateContainer), retryLabel(std::move(label)) {
    using namespace theme::controls;
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Only vertical scrolling is allowed; with the column resizable to the viewport, long text
    // wraps instead of widening the page.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(problemPadding, problemPadding, problemPadding, problemPadding);
    layout->setSpacing(0);
    // This stretch and the one after the buttons share the spare height equally, which keeps the
    // content vertically centred.
    layout->addStretch(1);
    layout->addWidget(new IconGlyph(cloudOffIcon, problemIcon, problemIconColour), 0, Qt::AlignHCenter);
    layout->addSpacing(problemIconGap);
    auto* messageText = new TextBlock(theme::text::titleLarge, Qt::AlignHCenter);
    messageText->setText(message);
    layout->addWidget(messageText);
    layout->addSpacing(problemMessageGap);
    hint = new TextBlock(problemHint, Qt::AlignHCenter);
    layout->addWidget(hint);
    layout->addSpacing(problemButtonGap);
    retry = new BigButton(QString(), std::move(onRetry));
    retry->setFixedWidth(problemButtonWidth);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    // The back pill exists only when onBack was given, so back stays null otherwise and applyTexts
    // checks for it.
    if (onBack) {
        back = new Pill;
        back->setColour(QColor(Qt::transparent));
        back->setTextColour(textButtonColour);
        back->setOnTap(std::move(onBack));
        layout->addWidget(back, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    scroll->setWidget(column);

    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { applyTexts(); });
    applyTexts();
}

void LoadProblem::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    hint->setText(messages.text("common.please_try_again_your_paintings_are_kept_on_this_device"));
    // A retry label given by the caller stays as given across language changes; otherwise the
    // localized default is used.
    retry->setLabel(retryLabel.value_or(messages.text("common.try_again")));
    if (back) back->setLabel(messages.text("common.back_to_library"));
}

}  // namespace tinterra

/*
 * Builds the top bar's back button, play-time pill and score pill in a horizontal row and seeds
 * the score pill from the controller. Afterwards the score pill's multiplier follows each
 * controller change, and each language change redoes the back button's texts and the timer's
 * label.
 */
#include "paint/top_bar.h"

#include <QHBoxLayout>

#include "app/localizations_provider.h"
#include "game/paint_controller.h"
#include "game/scoring.h"
#include "paint/round_tool.h"
#include "paint/score_pill.h"
#include "paint/timer_pill.h"
#include "platform/state_container.h"

namespace tinterra {

TopBar::TopBar(StateContainer& stateContainer, FrameSource& frames, LocalClock& clock,
               PaintController& paintController, std::function<void()> onBack, QWidget* parent,
               TopBarStyle style)
    : QWidget(parent), container(stateContainer), controller(paintController) {
    back = new RoundTool(frames, paint_icons::back, style.backSize, this);
    back->onTap = std::move(onBack);
    back->setFixedSize(back->sizeHint());
    timer = new TimerPill(container, controller, clock, this, style);
    score = new ScorePill(container, frames, this, style);
    // The starting multiplier is set without the grow-in, so a restored combo shows its badge at
    // once.
    score->setMultiplier(cellGain(controller.combo()), false);
    score->setScore(controller.score());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(style.sidePadding, style.verticalPadding, style.sidePadding,
                               style.verticalPadding);
    layout->setSpacing(0);
    layout->addWidget(back, 0, Qt::AlignVCenter);
    // Equal stretches on both sides centre the timer and score pair in the width left after the
    // back button.
    layout->addStretch(1);
    layout->addWidget(timer, 0, Qt::AlignVCenter);
    layout->addSpacing(style.pillGap);
    layout->addWidget(score, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    connect(&controller, &PaintController::changed, score,
            [this] { score->setMultiplier(controller.multiplier()); });
    container.listen(localizationsProvider, this, [this](const auto&) { applyTexts(); });
    applyTexts();
}

void TopBar::applyTexts() {
    const QString label = container.read(localizationsProvider).text("paint_screen.back_to_library");
    back->setToolTip(label);
    back->setAccessibleName(label);
    // Reformats the play time in the new language at once instead of at the next timer tick.
    timer->refresh();
}

}  // namespace tinterra

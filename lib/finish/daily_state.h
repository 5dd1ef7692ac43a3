#pragma once

#include <string>

#include "state/progress_state.h"

namespace tinterra {

// What the daily card's button says; only "Paint it again" starts the run over.
enum class DailyButton { paintToday, continuePainting, paintAgain };

struct DailyState {
    bool doneToday = false;
    DailyButton button = DailyButton::paintToday;

    bool resetsRun() const { return button == DailyButton::paintAgain; }
    bool operator==(const DailyState&) const = default;
};

// The card's state for today's picture `id` on day `today`: done when today's daily finish is
// recorded; continuing when the current run has anything in it (a cell, a mistake, time or a
// bucket used); else a fresh start, also for a picture finished on an earlier day.
DailyState dailyStateOf(const ProgressState& progress, const std::string& id, const std::string& today);

}  // namespace tinterra

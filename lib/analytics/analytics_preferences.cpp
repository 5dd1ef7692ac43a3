#include "analytics/analytics_preferences.h"

namespace tinterra {

QCoro::Task<AnalyticsChoice> MemoryAnalyticsPreferences::read() {
    // A copy: co_return moves a member out (README, Coroutines).
    const AnalyticsChoice copy = choice;
    co_return copy;
}

QCoro::Task<void> MemoryAnalyticsPreferences::save(bool consent, std::optional<std::string> day) {
    choice = AnalyticsChoice{consent, consent ? std::move(day) : std::nullopt};
    co_return;
}

}  // namespace tinterra

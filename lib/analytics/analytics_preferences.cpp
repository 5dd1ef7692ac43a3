#include "analytics/analytics_preferences.h"

namespace tinterra {

QCoro::Task<AnalyticsChoice> MemoryAnalyticsPreferences::read() {
    // QCoro 0.8 moves from a non-const lvalue given to co_return; a const copy keeps the member.
    const AnalyticsChoice copy = choice;
    co_return copy;
}

QCoro::Task<void> MemoryAnalyticsPreferences::save(bool consent, std::optional<std::string> day) {
    choice = AnalyticsChoice{consent, consent ? std::move(day) : std::nullopt};
    co_return;
}

}  // namespace tinterra

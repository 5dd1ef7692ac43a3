#include "analytics/analytics_preferences.h"

namespace tinterra {

QCoro::Task<AnalyticsChoice> MemoryAnalyticsPreferences::read() {
    co_return choice;
}

QCoro::Task<void> MemoryAnalyticsPreferences::save(bool consent, std::optional<std::string> day) {
    choice = AnalyticsChoice{consent, consent ? std::move(day) : std::nullopt};
    co_return;
}

}  // namespace tinterra

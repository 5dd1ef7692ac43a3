#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace tinterra {

// The grown-up's stored choice and the last day that was counted.
struct AnalyticsChoice {
    bool consent = false;
    std::optional<std::string> day;

    bool operator==(const AnalyticsChoice&) const = default;
};

// Where the choice is kept. Reads and writes may fail; the session then keeps counting off.
class AnalyticsPreferences {
public:
    virtual ~AnalyticsPreferences() = default;

    virtual QCoro::Task<AnalyticsChoice> read() = 0;
    virtual QCoro::Task<void> save(bool consent, std::optional<std::string> day) = 0;
};

// The choice held in memory only: no consent until something saves one.
class MemoryAnalyticsPreferences : public AnalyticsPreferences {
public:
    MemoryAnalyticsPreferences() = default;
    explicit MemoryAnalyticsPreferences(AnalyticsChoice initial) : choice(std::move(initial)) {}

    QCoro::Task<AnalyticsChoice> read() override;
    QCoro::Task<void> save(bool consent, std::optional<std::string> day) override;

    const AnalyticsChoice& current() const { return choice; }

private:
    AnalyticsChoice choice;
};

}  // namespace tinterra

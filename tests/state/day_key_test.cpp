/*
 * Tests the day key helpers: which texts count as a valid YYYY-MM-DD key, how a date is written as
 * a key, and how the previous day's key is found.
 */
#include "state/day_key.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace tinterra {
namespace {

TEST(DayKey, AcceptsOnlyRealCanonicalDates) {
    // Valid keys are exactly ten ASCII characters with no sign, years 0999 and 0000 are refused,
    // and the date must exist: 2000-02-29 does, since 2000 is divisible by 400, but 1900-02-29
    // does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2026-01-15", true},   {"2024-02-29", true},  {"2000-02-29", true},  {"2025-12-31", true},
        {"2025-02-29", false},  {"1900-02-29", false}, {"2026-02-30", false}, {"2026-04-31", false},
        {"2026-13-01", false},  {"2026-00-10", false}, {"2026-01-00", false}, {"0999-01-01", false},
        {"0000-01-01", false},  {"2026-1-15", false},  {"2026/01/15", false}, {"2026-01-15 ", false},
        {"20260-01-15", false}, {"", false},           {"2026-01-1a", false}, {"２０２６-01-15", false},
        {"+026-01-15", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(validDayKey(text), valid) << text;
}

TEST(DayKey, WritesTwoDigitMonthAndDay) {
    EXPECT_EQ(todayKey(QDate(2026, 3, 7)), "2026-03-07");
    EXPECT_EQ(todayKey(QDate(2026, 11, 30)), "2026-11-30");
    // With no argument the key comes from the current local date.
    EXPECT_EQ(todayKey(), todayKey(QDate::currentDate()));
}

TEST(DayKey, PreviousDayCrossesMonthYearAndLeapDay) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2026-01-15", "2026-01-14"}, {"2024-03-01", "2024-02-29"}, {"2025-03-01", "2025-02-28"},
        {"2026-01-01", "2025-12-31"}, {"2026-05-01", "2026-04-30"}, {"2000-03-01", "2000-02-29"},
        {"1900-03-01", "1900-02-28"},
    };
    for (const auto& [key, previous] : cases) EXPECT_EQ(previousDayKey(key), previous) << key;
    // An impossible date is refused with ArgumentError rather than moved back to a real one.
    EXPECT_THROW(previousDayKey("2026-02-30"), ArgumentError);
}

}  // namespace
}  // namespace tinterra

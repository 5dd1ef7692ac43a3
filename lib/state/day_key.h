#pragma once

#include <QDate>
#include <string>
#include <string_view>

namespace tinterra {

// A day key is a local calendar date written "YYYY-MM-DD" (year without leading zeros, which
// for the years 1000 to 9999 that matter here is always four digits). Keys of those years sort
// in date order as texts, so they are compared as texts.

// True only for "dddd-dd-dd" naming a real calendar date written the canonical way (so
// "2025-02-29" and "0999-01-01" are refused).
bool validDayKey(std::string_view text);

// The day key of `date`.
std::string todayKey(const QDate& date);
// The day key of today's local date.
std::string todayKey();

// The key of the calendar day before `key`; `key` must be a valid day key (ArgumentError else).
std::string previousDayKey(std::string_view key);

}  // namespace tinterra

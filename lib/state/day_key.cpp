/*
 * Formats, validates and steps back day keys of the form YYYY-MM-DD through QDate.
 */
#include "state/day_key.h"

#include <cstdio>

#include "platform/errors.h"

namespace tinterra {
namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

bool validDayKey(std::string_view text) {
    // Length and dashes first; the digits and the date itself are checked after.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(text[i])) return false;
    const QDate date(digitsValue(text.substr(0, 4)), digitsValue(text.substr(5, 2)),
                     digitsValue(text.substr(8, 2)));
    // Formatting again refuses spellings that are not canonical: "0999-01-01" formats as
    // "999-01-01" and fails the comparison, while "2025-02-29" is not a valid QDate.
    return date.isValid() && todayKey(date) == text;
}

std::string todayKey(const QDate& date) {
    char buffer[32];
    // %d writes the year without padding; 32 bytes hold any int year with the rest.
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d", date.year(), date.month(), date.day());
    return buffer;
}

std::string todayKey() {
    return todayKey(QDate::currentDate());
}

std::string previousDayKey(std::string_view key) {
    if (!validDayKey(key)) throw ArgumentError("Invalid day key");
    const QDate date(digitsValue(key.substr(0, 4)), digitsValue(key.substr(5, 2)),
                     digitsValue(key.substr(8, 2)));
    // Example: "2025-03-01" gives "2025-02-28".
    return todayKey(date.addDays(-1));
}

}  // namespace tinterra
